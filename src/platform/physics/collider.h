#pragma once
// Collider components: a shape on a game object. Under a Rigidbody (on the object or a parent)
// they move with it; without one they are static and follow their object when it is moved.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/physics_types.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  Vec3 center{};  ///< offset in the object's frame

  void OnEnable() override;
  void OnDisable() override;

  /// The body this collider moves with, or nullptr when static.
  Rigidbody* attachedRigidbody() const { return attached_; }
  physics::ColliderId colliderId() const { return id_; }

  /// The shape in world units for an object of scale `scale` (the subclass fills the shape).
  virtual physics::ColliderDef Describe(Vec3 scale) const = 0;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;
  physics::ColliderId id_{};
  Rigidbody* attached_ = nullptr;
  Vec3 lastPosition_{};
  Quat lastRotation_{};
  uint64_t pushedStamp_ = 0;  // the transform change stamp of the last push
};

class BoxCollider : public Collider {
  VH_COMPONENT(BoxCollider)
 public:
  Vec3 size{1, 1, 1};
  physics::ColliderDef Describe(Vec3 scale) const override;
};

class SphereCollider : public Collider {
  VH_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  physics::ColliderDef Describe(Vec3 scale) const override;
};

class CapsuleCollider : public Collider {
  VH_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  ///< 0 x, 1 y, 2 z
  physics::ColliderDef Describe(Vec3 scale) const override;
};

/// A convex hull of a mesh's vertices (object frame). Concave meshes are not supported: the
/// hull is what collides.
class MeshCollider : public Collider {
  VH_COMPONENT(MeshCollider)
 public:
  std::vector<Vec3> vertices;
  bool convex = true;
  physics::ColliderDef Describe(Vec3 scale) const override;
};

}  // namespace engine
