/*
 * Registers colliders with the physics system while they are enabled and turns each shape's
 * settings into world units for the object's scale.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics/physics_system.h"

namespace engine {

void Collider::OnEnable() {
  // Kept so that OnDisable removes the collider from the same system that it was added to.
  system_ = &PhysicsSystem::Current();
  system_->Add(this);
}

void Collider::OnDisable() {
  if (system_) system_->Remove(this);
  system_ = nullptr;
}

physics::ColliderDef BoxCollider::Describe(Vec3 scale) const {
  physics::ColliderDef d;
  d.shape = physics::ShapeType::Box;
  d.size = Scale(size, scale);
  d.center = Scale(center, scale);
  return d;
}

physics::ColliderDef SphereCollider::Describe(Vec3 scale) const {
  physics::ColliderDef d;
  d.shape = physics::ShapeType::Sphere;
  // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (2, 1, 3) becomes
  // 1.5.
  d.radius = radius * std::max({scale.x, scale.y, scale.z});
  d.center = Scale(center, scale);
  return d;
}

physics::ColliderDef CapsuleCollider::Describe(Vec3 scale) const {
  physics::ColliderDef d;
  d.shape = physics::ShapeType::Capsule;
  int axis = std::clamp(direction, 0, 2);
  d.direction = static_cast<physics::Axis>(axis);
  // Height follows the capsule's own axis and radius the larger of the other two: direction 1 at
  // scale (2, 3, 1) triples the height and doubles the radius.
  float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
  float across = axis == 0   ? std::max(scale.y, scale.z)
                 : axis == 1 ? std::max(scale.x, scale.z)
                             : std::max(scale.x, scale.y);
  d.radius = radius * across;
  d.height = height * along;
  d.center = Scale(center, scale);
  return d;
}

physics::ColliderDef MeshCollider::Describe(Vec3 scale) const {
  physics::ColliderDef d;
  d.shape = physics::ShapeType::ConvexHull;
  d.points.reserve(vertices.size());
  for (const Vec3& v : vertices) d.points.push_back(Scale(v + center, scale));
  return d;
}

}  // namespace engine
