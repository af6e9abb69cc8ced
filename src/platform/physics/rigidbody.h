#pragma once
// The Rigidbody component: a body in the physics world that its object's transform follows.
// The fields are the values the body is made with; the setters change a live body.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/physics_types.h"

namespace engine {

class PhysicsSystem;

class Rigidbody : public Behaviour {
  VH_COMPONENT(Rigidbody)
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = 0;  ///< physics::Constraint bits
  Vec3 centerOfMass{};

  void OnEnable() override;
  void OnDisable() override;

  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  void SetMass(float m);
  void SetDrag(float d);
  void SetKinematic(bool kinematic);
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();
  void AddForce(Vec3 force, physics::ForceMode mode = physics::ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 position,
                          physics::ForceMode mode = physics::ForceMode::Force);
  void AddTorque(Vec3 torque, physics::ForceMode mode = physics::ForceMode::Force);
  /// See physics::World::AddExplosionForce.
  void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                         physics::ForceMode mode = physics::ForceMode::Force);
  /// Moves the body there in the next step (a kinematic body pushes what is in the way).
  void MovePosition(Vec3 position);

  /// Where to draw the body this frame: between the poses before and after the last fixed step,
  /// by how far the frame's time has gone into the next step. The transform holds the pose
  /// after the last step.
  physics::Pose interpolatedPose() const;

  /// The body in the world; created at the latest by the next fixed step or query.
  physics::BodyId bodyId() const;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;
  physics::BodyId body_{};
  Vec3 lastPosition_{};
  Quat lastRotation_{};
  uint64_t pushedStamp_ = 0;  // the transform change stamp of the last push
};

}  // namespace engine
