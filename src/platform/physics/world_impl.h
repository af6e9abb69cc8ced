#pragma once
// Inside of World, shared by its source files only.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/bullet_math.h"
#include "platform/physics/world.h"

namespace engine::physics {

// Filter groups: who may touch whom. Static and kinematic things never pair with each other,
// triggers pair with everything that moves, and a body never pairs with its own triggers.
enum FilterGroup : int {
  kGroupDynamic = 1,
  kGroupStatic = 2,
  kGroupKinematic = 4,
  kGroupStaticTrigger = 8,
  kGroupBodyTrigger = 16,
};
int MaskOf(int group);

// Bullet objects carry our ids: user index = body slot + 1 (0: none), user index 2 = collider
// slot for objects that stand for one collider (-1 for a body, whose compound children do).
constexpr int kNoCollider = -1;

struct BodySlot {
  std::uint32_t generation = 0;
  bool alive = false;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<std::uint32_t> solids;    // collider slots, in compound child order
  std::vector<std::uint32_t> triggers;  // collider slots with their own objects
  float mass = 1, drag = 0, angularDrag = 0.05f;
  bool kinematic = false, useGravity = true, canSleep = true;
  std::uint32_t constraints = 0;
  btTransform com = btTransform::getIdentity();         // centre of mass in the object's frame
  btTransform previous = btTransform::getIdentity();    // object pose before the last step
  btVector3 preVelocity{0, 0, 0}, preAngular{0, 0, 0};  // velocities before the last step
};

struct ColliderSlot {
  std::uint32_t generation = 0;
  bool alive = false;
  int body = -1;  // body slot or -1
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;            // static colliders and triggers on bodies
  btTransform local = btTransform::getIdentity();       // in the object's frame
  btTransform staticPose = btTransform::getIdentity();  // object pose of a static collider
  int childIndex = -1;                                  // in the body's compound
  bool isTrigger = false;
  int layer = 0;
  std::uint64_t userData = 0;
};

struct World::Impl {
  WorldSettings settings;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<BodySlot> bodies;
  std::vector<ColliderSlot> colliders;
  std::vector<std::uint32_t> freeBodies, freeColliders;
  float lastDt = 0.02f;

  BodySlot* Find(BodyId id);
  const BodySlot* Find(BodyId id) const;
  ColliderSlot* Find(ColliderId id);
  const ColliderSlot* Find(ColliderId id) const;
  BodyId IdOfBody(int slot) const;
  ColliderId IdOfCollider(int slot) const;

  btTransform ObjectPose(const BodySlot& b) const;  // body transform without the com offset
  void ApplyDamping(BodySlot& b);
  void ApplyMassAndInertia(BodySlot& b);
  void ApplyConstraints(BodySlot& b);
  void ApplyKinematic(BodySlot& b);
  void SyncTriggers(const BodySlot& b);
  void ReAddBody(BodySlot& b);  // after the compound changed
};

std::unique_ptr<btCollisionShape> MakeShape(const ColliderDef& def);
inline std::uint64_t Key(ColliderId id) {
  return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}
inline ColliderId FromKey(std::uint64_t key) {
  return {static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key & 0xFFFFFFFFu)};
}

}  // namespace engine::physics
