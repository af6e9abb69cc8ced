/*
 * Registers 2D colliders and bodies with the physics system while they are enabled, and describes
 * circles and boxes scaled in the ground plane.
 */
#include "platform/physics/collider2d.h"

#include <algorithm>

#include "platform/physics/physics_system.h"

namespace engine {

void Collider2D::OnEnable() {
  system_ = &PhysicsSystem::Current();
  system_->Add(this);
}

void Collider2D::OnDisable() {
  if (system_) system_->Remove(this);
  system_ = nullptr;
}

physics::Collider2DDef CircleCollider2D::Describe(Vec3 scale) const {
  physics::Collider2DDef d;
  d.circle = true;
  // The plane is world x and z, so scale.y plays no part; a circle takes the larger of the two:
  // radius 0.5 at (2, 9, 3) gives 1.5.
  d.radius = radius * std::max(scale.x, scale.z);
  d.offset = {offset.x * scale.x, offset.y * scale.z};
  return d;
}

physics::Collider2DDef BoxCollider2D::Describe(Vec3 scale) const {
  physics::Collider2DDef d;
  d.circle = false;
  d.size = {size.x * scale.x, size.y * scale.z};
  d.offset = {offset.x * scale.x, offset.y * scale.z};
  return d;
}

void Rigidbody2D::OnEnable() {
  system_ = &PhysicsSystem::Current();
  system_->Add(this);
}

void Rigidbody2D::OnDisable() {
  if (system_) system_->Remove(this);
  system_ = nullptr;
}

}  // namespace engine
