#pragma once
// The 3D physics world of a scene, on Bullet. Bodies carry a compound of their solid colliders;
// triggers and static colliders are collision objects of their own. Contacts that begin during a
// step are collected and handed out after it, one event per collider pair and begin.
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics_types.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btCollisionObject;

namespace engine::physics {

class World {
 public:
  explicit World(const WorldSettings& settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- bodies -----------------------------------------------------------------------------
  /// A rigid body with no colliders yet; it still falls and collides once colliders are added.
  BodyId CreateBody(const BodyDef& def);
  /// Removes the body and every collider attached to it.
  void DestroyBody(BodyId body);
  bool IsValid(BodyId body) const;

  /// Pose of the carrying object (not of the centre of mass).
  Pose GetPose(BodyId body) const;
  /// Teleports a dynamic body (velocities kept) or sets the next target of a kinematic one.
  void SetPose(BodyId body, const Pose& pose);
  /// Pose between the last two steps: alpha 0 is the pose before the last step, 1 after it.
  Pose GetInterpolatedPose(BodyId body, float alpha) const;

  Vec3 GetVelocity(BodyId body) const;
  void SetVelocity(BodyId body, Vec3 velocity);
  Vec3 GetAngularVelocity(BodyId body) const;  ///< radians per second
  void SetAngularVelocity(BodyId body, Vec3 angularVelocity);
  /// World position of the centre of mass.
  Vec3 GetWorldCenterOfMass(BodyId body) const;

  float GetMass(BodyId body) const;
  void SetMass(BodyId body, float mass);
  float GetDrag(BodyId body) const;
  void SetDrag(BodyId body, float drag);
  float GetAngularDrag(BodyId body) const;
  void SetAngularDrag(BodyId body, float angularDrag);
  bool IsKinematic(BodyId body) const;
  void SetKinematic(BodyId body, bool kinematic);
  void SetUseGravity(BodyId body, bool useGravity);
  void SetConstraints(BodyId body, std::uint32_t constraints);
  void SetCenterOfMass(BodyId body, Vec3 centerOfMass);

  bool IsSleeping(BodyId body) const;
  /// A body that may not sleep stays simulated at rest (a car, whose wheels must keep working).
  void SetCanSleep(BodyId body, bool canSleep);
  void WakeUp(BodyId body);
  void Sleep(BodyId body);

  void AddForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(BodyId body, Vec3 force, Vec3 position,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(BodyId body, Vec3 torque, ForceMode mode = ForceMode::Force);
  /// Push away from `position`: full `force` at the centre falling linearly to 0 at `radius`
  /// (radius 0: full force at any distance), nothing beyond. The direction is taken from a
  /// centre lowered by `upwardsModifier`, so bodies are lifted as well as pushed.
  void AddExplosionForce(BodyId body, float force, Vec3 position, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  // --- colliders --------------------------------------------------------------------------
  /// A collider carried by `body`, placed by `def.center` and `def.rotation` in its frame.
  ColliderId CreateCollider(BodyId body, const ColliderDef& def);
  /// A collider with no body: it never moves unless SetStaticPose moves it.
  ColliderId CreateStaticCollider(const Pose& objectPose, const ColliderDef& def);
  void DestroyCollider(ColliderId collider);
  bool IsValid(ColliderId collider) const;
  /// The body that carries it, or a null id for a static collider.
  BodyId GetBody(ColliderId collider) const;
  bool IsTrigger(ColliderId collider) const;
  int GetLayer(ColliderId collider) const;
  void SetLayer(ColliderId collider, int layer);
  std::uint64_t GetUserData(ColliderId collider) const;
  /// Moves a static collider with its object (an animated barrier, for example).
  void SetStaticPose(ColliderId collider, const Pose& objectPose);
  /// World pose of the collider's own frame (object pose times its offset).
  Pose GetColliderPose(ColliderId collider) const;

  // --- stepping ---------------------------------------------------------------------------
  /// One step of `dt` seconds. Contacts that began in it are in Contacts() until the next.
  void Step(float dt);
  const std::vector<ContactEvent>& Contacts() const { return contacts_; }
  /// Number of collider pairs touching after the last step.
  std::size_t TouchingPairCount() const { return tracker_.Current().size(); }

  // --- queries ----------------------------------------------------------------------------
  /// The first collider along the ray, if any within maxDistance.
  std::optional<RayHit> Raycast(const RayQuery& query) const;
  /// Every collider touching the sphere, ordered by collider id (stable for a scene).
  std::vector<ColliderId> OverlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                        bool hitTriggers = true) const;

  // --- for the vehicle, which lives on Bullet directly --------------------------------------
  btDiscreteDynamicsWorld& Bullet();
  btRigidBody* BulletBody(BodyId body);
  /// The collider a Bullet object stands for; `childIndex` picks a part of a body's compound.
  ColliderId ColliderOf(const btCollisionObject* object, int childIndex) const;
  BodyId BodyOf(const btCollisionObject* object) const;

  /// Bullet side of the world; defined only for the world's own sources (world_impl.h).
  struct Impl;

 private:
  void CollectContacts();

  std::unique_ptr<Impl> impl_;
  ContactTracker tracker_;
  std::vector<ContactEvent> contacts_;
  std::vector<PairKey> begun_;  // scratch of CollectContacts, kept for its capacity
  std::vector<float> depth_;
};

}  // namespace engine::physics
