#pragma once
// 2D trigger components in the ground plane (world x, z): circle and box colliders and the 2D
// body that lets them meet other colliders. They follow their object's transform.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/world2d.h"

namespace engine {

class PhysicsSystem;
class Rigidbody2D;

class Collider2D : public Behaviour {
 public:
  bool isTrigger = false;
  Vec2 offset{};  ///< in the object's frame, (x, z)

  void OnEnable() override;
  void OnDisable() override;
  Rigidbody2D* attachedRigidbody() const { return attached_; }

  virtual physics::Collider2DDef Describe(Vec3 scale) const = 0;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;
  physics::Collider2DId id_{};
  Rigidbody2D* attached_ = nullptr;
};

class CircleCollider2D : public Collider2D {
  VH_COMPONENT(CircleCollider2D)
 public:
  float radius = 0.5f;
  physics::Collider2DDef Describe(Vec3 scale) const override;
};

class BoxCollider2D : public Collider2D {
  VH_COMPONENT(BoxCollider2D)
 public:
  Vec2 size{1, 1};
  physics::Collider2DDef Describe(Vec3 scale) const override;
};

class Rigidbody2D : public Behaviour {
  VH_COMPONENT(Rigidbody2D)
 public:
  Vec2 velocity{};  ///< (x, z) units per second; moves the object each fixed step

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;
  physics::Body2DId body_{};
};

}  // namespace engine
