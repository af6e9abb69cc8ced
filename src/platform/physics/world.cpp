/*
 * Wraps a Bullet world behind ids that carry a slot index and a generation. Slots are reused
 * through free lists, and a stale id finds nothing, so a call on it does nothing or returns a
 * default. The solid colliders of a body are children of one compound shape, while its triggers
 * and the static colliders are Bullet objects of their own. Bullet places a body by its centre of
 * mass, so poses pass through com on their way in and out. Step saves the old poses, runs Bullet
 * once, moves the triggers along and collects the contacts.
 */
#include "platform/physics/world.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/world_impl.h"

namespace engine::physics {

namespace {

// Bodies moving slower than this for two seconds fall asleep. Bullet's own defaults (0.8 m/s)
// would put a slowly rolling car to sleep.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

// Replaces Bullet's built-in group test, so the groups and masks must be checked here too. Both
// sides have to accept the pair.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
    if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
    // A body and its triggers share one user index, the body's slot plus one. Static objects carry
    // 0, which stands for no body, so two of them are not mistaken for parts of the same body.
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // A body never touches its own triggers.
    return o0->getUserIndex() == 0 || o0->getUserIndex() != o1->getUserIndex();
  }
};

// Bullet damps by v *= (1 - d)^dt; our drag is v *= 1 / (1 + drag * dt). Same result per step.
float DampingFor(float drag, float dt) {
  // Solving (1 - d)^dt = 1 / (1 + drag * dt) for d gives the line below. With drag 1 and dt 0.02
  // the factor per step is 1 / 1.02, and d = 1 - 1.02^-50, about 0.63. The result depends on dt,
  // so it must be worked out again when the step length changes.
  if (drag <= 0 || dt <= 0) return 0;
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

int BodyGroup(const BodySlot& b) {
  return b.kinematic ? kGroupKinematic : kGroupDynamic;
}

}  // namespace

// The masks must agree in both directions, because PairFilter asks both sides. Static and
// kinematic solids ignore each other and their own kind, since neither can be pushed, but a static
// trigger does notice a kinematic body. Dynamic bodies and body triggers take the default and meet
// every group.
int MaskOf(int group) {
  constexpr int all =
      kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupStaticTrigger | kGroupBodyTrigger;
  switch (group) {
    case kGroupStatic:
      return kGroupDynamic | kGroupBodyTrigger;
    case kGroupKinematic:
      return kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger;
    case kGroupStaticTrigger:
      return kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
    default:
      return all;
  }
}

// Returns nullptr for a box, sphere or cylinder dimension, or a capsule radius, that is zero,
// negative or not finite, and for a hull without points. Callers then create no collider.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderDef& def) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  switch (def.shape) {
    case ShapeType::Box:
      if (!positive(def.size.x) || !positive(def.size.y) || !positive(def.size.z)) return nullptr;
      return std::make_unique<btBoxShape>(ToBt(def.size * 0.5f));
    case ShapeType::Sphere:
      if (!positive(def.radius)) return nullptr;
      return std::make_unique<btSphereShape>(def.radius);
    case ShapeType::Capsule: {
      if (!positive(def.radius)) return nullptr;
      // Bullet counts only the straight middle part of a capsule. Height 2 with radius 0.5 gives
      // 1; a height below the diameter gives 0, which leaves a sphere.
      float mid = std::max(0.0f, def.height - 2.0f * def.radius);
      if (def.direction == Axis::X) return std::make_unique<btCapsuleShapeX>(def.radius, mid);
      if (def.direction == Axis::Z) return std::make_unique<btCapsuleShapeZ>(def.radius, mid);
      return std::make_unique<btCapsuleShape>(def.radius, mid);
    }
    case ShapeType::Cylinder: {
      if (!positive(def.radius) || !positive(def.height)) return nullptr;
      // Bullet wants half extents: the half height goes on the cylinder's own axis and the radius
      // on the other two.
      float r = def.radius, h = def.height * 0.5f;
      if (def.direction == Axis::X) return std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
      if (def.direction == Axis::Z) return std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
      return std::make_unique<btCylinderShape>(btVector3(r, h, r));
    }
    case ShapeType::ConvexHull: {
      if (def.points.empty()) return nullptr;
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounds until all points are in; recalcLocalAabb then does that
      // work once.
      for (const Vec3& p : def.points) hull->addPoint(ToBt(p), false);
      hull->recalcLocalAabb();
      hull->optimizeConvexHull();
      return hull;
    }
  }
  return nullptr;
}

// --- Impl helpers ---------------------------------------------------------------------------

BodySlot* World::Impl::Find(BodyId id) {
  // The index alone is not enough, since a freed slot can be taken by a new body. The generation
  // tells the old id from the new one.
  if (id.IsNull() || id.index >= bodies.size()) return nullptr;
  BodySlot& s = bodies[id.index];
  return s.alive && s.generation == id.generation ? &s : nullptr;
}
const BodySlot* World::Impl::Find(BodyId id) const {
  return const_cast<Impl*>(this)->Find(id);
}
ColliderSlot* World::Impl::Find(ColliderId id) {
  // The returned pointer is good only until the collider vector grows, so do not hold it across
  // the creation of another collider.
  if (id.IsNull() || id.index >= colliders.size()) return nullptr;
  ColliderSlot& s = colliders[id.index];
  return s.alive && s.generation == id.generation ? &s : nullptr;
}
const ColliderSlot* World::Impl::Find(ColliderId id) const {
  return const_cast<Impl*>(this)->Find(id);
}
BodyId World::Impl::IdOfBody(int slot) const {
  return {static_cast<std::uint32_t>(slot), bodies[slot].generation};
}
ColliderId World::Impl::IdOfCollider(int slot) const {
  return {static_cast<std::uint32_t>(slot), colliders[slot].generation};
}

btTransform World::Impl::ObjectPose(const BodySlot& b) const {
  // The body's transform is object pose times com, so the inverse takes it back. With com (0, 1,
  // 0) and an unturned Bullet body at (0, 3, 0), the object is at (0, 2, 0).
  return b.body->getWorldTransform() * b.com.inverse();
}

void World::Impl::ApplyDamping(BodySlot& b) {
  b.body->setDamping(DampingFor(b.drag, lastDt), DampingFor(b.angularDrag, lastDt));
}

void World::Impl::ApplyMassAndInertia(BodySlot& b) {
  if (b.kinematic) {
    // The solver treats a body with mass as pushable; a kinematic one must have none.
    b.body->setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (b.compound->getNumChildShapes() > 0) {
      b.compound->calculateLocalInertia(b.mass, inertia);
    } else {
      // A mass of 10 gives 1 on each axis. Bullet reads zero inertia as infinite, so without this
      // a body with no colliders could not be turned by torque.
      float i = 0.4f * b.mass * 0.25f;  // a solid sphere of radius 0.5 until colliders come
      inertia.setValue(i, i, i);
    }
    b.body->setMassProps(b.mass, inertia);
  }
  // setMassProps changes the local inertia; the world-space tensor that torques and contacts use
  // has to be brought in line with it.
  b.body->updateInertiaTensor();
}

void World::Impl::ApplyConstraints(BodySlot& b) {
  // A factor of 0 cancels forces and impulses on that axis. Freezing position on X and Z gives the
  // linear factor (0, 1, 0).
  auto keep = [&](std::uint32_t bit) { return (b.constraints & bit) ? 0.0f : 1.0f; };
  b.body->setLinearFactor(
      btVector3(keep(kFreezePositionX), keep(kFreezePositionY), keep(kFreezePositionZ)));
  b.body->setAngularFactor(
      btVector3(keep(kFreezeRotationX), keep(kFreezeRotationY), keep(kFreezeRotationZ)));
}

void World::Impl::ApplyKinematic(BodySlot& b) {
  int flags = b.body->getCollisionFlags();
  if (b.kinematic) {
    b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    b.body->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // The forced call is needed because Bullet's plain setActivationState does not leave
    // DISABLE_DEACTIVATION, the state a kinematic body was in.
    b.body->forceActivationState(b.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
  }
}

void World::Impl::SyncTriggers(const BodySlot& b) {
  // Bullet does not know that a trigger belongs to a body, so each one is placed by hand from the
  // body's object pose.
  if (b.triggers.empty()) return;
  btTransform pose = ObjectPose(b);
  for (std::uint32_t t : b.triggers) {
    colliders[t].object->setWorldTransform(pose * colliders[t].local);
  }
}

void World::Impl::ReAddBody(BodySlot& b) {
  // Bullet fixes group and mask when a body is added, so a change of group needs a removal and a
  // new add. Adding can also hand out world gravity, so set the body's own gravity afterwards.
  world->removeRigidBody(b.body.get());
  int group = BodyGroup(b);
  world->addRigidBody(b.body.get(), group, MaskOf(group));
}

// --- World ----------------------------------------------------------------------------------

World::World(const WorldSettings& settings) : impl_(std::make_unique<Impl>()) {
  Impl& w = *impl_;
  w.settings = settings;
  // Needed before the first Step, as CreateBody turns drag into damping with it. A fixed step of
  // zero or less falls back to 0.02.
  w.lastDt = settings.fixedStep > 0 ? settings.fixedStep : 0.02f;
  // The dispatcher holds a pointer to the configuration, and the world holds pointers to all four
  // parts, so they are built in this order.
  w.config = std::make_unique<btDefaultCollisionConfiguration>();
  w.dispatcher = std::make_unique<btCollisionDispatcher>(w.config.get());
  w.broadphase = std::make_unique<btDbvtBroadphase>();
  w.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  w.world = std::make_unique<btDiscreteDynamicsWorld>(w.dispatcher.get(), w.broadphase.get(),
                                                      w.solver.get(), w.config.get());
  w.world->setGravity(ToBt(settings.gravity));
  // Bullet would recompute every static box's bounds each step. Ours change only where we move
  // or reshape an object, and each such place updates that object's bounds itself; moving
  // bodies and the triggers riding on them stay active, and Bullet keeps theirs current.
  w.world->setForceUpdateAllAabbs(false);
  w.filter = std::make_unique<PairFilter>();
  w.world->getPairCache()->setOverlapFilterCallback(w.filter.get());
  // Room up front, as the tracker has: a car on its wheels touches nothing until it meets a
  // pickup, and that first touch must not allocate.
  begun_.reserve(64);
  contacts_.reserve(64);
  depth_.reserve(64);
}

World::~World() {
  Impl& w = *impl_;
  // Objects leave the Bullet world before their shapes and the world go.
  for (ColliderSlot& c : w.colliders) {
    if (c.alive && c.object) w.world->removeCollisionObject(c.object.get());
  }
  for (BodySlot& b : w.bodies) {
    if (b.alive) w.world->removeRigidBody(b.body.get());
  }
  // The world goes before the dispatcher, broadphase and solver that it points to.
  w.world.reset();
}

BodyId World::CreateBody(const BodyDef& def) {
  Impl& w = *impl_;
  std::uint32_t slot;
  if (!w.freeBodies.empty()) {
    slot = w.freeBodies.back();
    w.freeBodies.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(w.bodies.size());
    w.bodies.emplace_back();
  }
  BodySlot& b = w.bodies[slot];
  // Raising the generation makes older ids of this slot stale. If it wraps to 0 it becomes 1, so 0
  // is never handed out.
  b.generation = b.generation + 1 == 0 ? 1 : b.generation + 1;
  b.alive = true;
  b.solids.clear();
  b.triggers.clear();
  // Bullet takes a mass of 0 to mean an immovable body, so zero, negative and NaN masses become 1.
  b.mass = def.mass > 0 ? def.mass : 1.0f;
  b.drag = std::max(0.0f, def.drag);
  b.angularDrag = std::max(0.0f, def.angularDrag);
  b.kinematic = def.kinematic;
  b.useGravity = def.useGravity;
  b.canSleep = def.canSleep;
  b.constraints = def.constraints;
  b.com = btTransform(btQuaternion::getIdentity(), ToBt(def.centerOfMass));
  b.compound = std::make_unique<btCompoundShape>(true, 0);
  // No motion state is given: poses are written to and read from the body's transforms directly.
  btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
  // The slot is stored plus one, because 0 means no body; ColliderOf and BodyOf take the one off
  // again. The second index tells ColliderOf that this is not a single collider, so it must look
  // at the child index.
  b.body->setUserIndex(static_cast<int>(slot) + 1);
  b.body->setUserIndex2(kNoCollider);
  btTransform t = ToBt(def.pose) * b.com;
  b.body->setWorldTransform(t);
  b.body->setInterpolationWorldTransform(t);
  // Stored as the object's pose, without com. A pose interpolated before the first step then
  // starts here and does not slide in from the origin.
  b.previous = ToBt(def.pose);
  b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
  w.ApplyMassAndInertia(b);
  w.ApplyConstraints(b);
  w.ApplyDamping(b);
  w.ApplyKinematic(b);
  if (!b.canSleep && !b.kinematic) b.body->setActivationState(DISABLE_DEACTIVATION);
  int group = BodyGroup(b);
  w.world->addRigidBody(b.body.get(), group, MaskOf(group));
  // Comes after addRigidBody, which gives a dynamic body world gravity, so that useGravity has the
  // last word.
  SetUseGravity(w.IdOfBody(static_cast<int>(slot)), def.useGravity);
  b.body->setLinearVelocity(ToBt(def.velocity));
  b.body->setAngularVelocity(ToBt(def.angularVelocity));
  return w.IdOfBody(static_cast<int>(slot));
}

void World::DestroyBody(BodyId id) {
  Impl& w = *impl_;
  BodySlot* b = w.Find(id);
  if (!b) return;
  // Triggers go through DestroyCollider; solids only lose their slots, the compound goes whole.
  while (!b->triggers.empty())
    DestroyCollider(w.IdOfCollider(static_cast<int>(b->triggers.back())));
  // Removing solids one at a time through DestroyCollider would recompute mass and rebuild pairs
  // for each, all for a body about to go.
  for (std::uint32_t s : b->solids) {
    ColliderSlot& c = w.colliders[s];
    tracker_.Forget(Key(w.IdOfCollider(static_cast<int>(s))));
    c.alive = false;
    c.shape.reset();
    w.freeColliders.push_back(s);
  }
  b->solids.clear();
  // Bullet holds raw pointers: the body leaves the world before it is freed, and it is freed
  // before the compound it points to.
  w.world->removeRigidBody(b->body.get());
  b->body.reset();
  b->compound.reset();
  b->alive = false;
  w.freeBodies.push_back(id.index);
}

bool World::IsValid(BodyId id) const {
  return impl_->Find(id) != nullptr;
}

Pose World::GetPose(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  return b ? FromBt(impl_->ObjectPose(*b)) : Pose{};
}

void World::SetPose(BodyId id, const Pose& pose) {
  BodySlot* b = impl_->Find(id);
  if (!b) return;
  btTransform t = ToBt(pose) * b->com;
  b->body->setWorldTransform(t);
  // Bullet works out a kinematic body's velocity from the gap between its interpolation and world
  // transforms, so only the second is moved. A shift of 0.1 before a step of 0.02 then pushes
  // others at 5 units per second. A dynamic body is placed without such a gap and is woken, or it
  // could hang asleep in mid-air.
  if (!b->kinematic) {
    b->body->setInterpolationWorldTransform(t);
    b->body->activate(true);
  }
  impl_->world->updateSingleAabb(b->body.get());
  impl_->SyncTriggers(*b);
}

Pose World::GetInterpolatedPose(BodyId id, float alpha) const {
  const BodySlot* b = impl_->Find(id);
  if (!b) return {};
  // Both ends are poses of the object, not of the centre of mass, so they can be blended directly.
  // Alpha 0 gives the pose before the last step and 1 the current one.
  btTransform now = impl_->ObjectPose(*b);
  float t = std::clamp(alpha, 0.0f, 1.0f);
  btVector3 p = b->previous.getOrigin().lerp(now.getOrigin(), t);
  btQuaternion q = b->previous.getRotation().slerp(now.getRotation(), t);
  return {FromBt(p), FromBt(q)};
}

Vec3 World::GetVelocity(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  return b ? FromBt(b->body->getLinearVelocity()) : Vec3{};
}
void World::SetVelocity(BodyId id, Vec3 v) {
  BodySlot* b = impl_->Find(id);
  // A kinematic body's velocity follows from how it is moved, so setting one is ignored.
  if (!b || b->kinematic) return;
  b->body->setLinearVelocity(ToBt(v));
  // Zero does not wake a sleeping body; otherwise code that keeps stopping a resting body would
  // never let it sleep.
  if (v.SqrLength() > 0) b->body->activate(true);
}
Vec3 World::GetAngularVelocity(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  return b ? FromBt(b->body->getAngularVelocity()) : Vec3{};
}
void World::SetAngularVelocity(BodyId id, Vec3 v) {
  BodySlot* b = impl_->Find(id);
  if (!b || b->kinematic) return;
  b->body->setAngularVelocity(ToBt(v));
  if (v.SqrLength() > 0) b->body->activate(true);
}
Vec3 World::GetWorldCenterOfMass(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  // No com is undone here: the Bullet body's origin is the centre of mass itself.
  return b ? FromBt(b->body->getWorldTransform().getOrigin()) : Vec3{};
}

float World::GetMass(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  return b ? b->mass : 0.0f;
}
void World::SetMass(BodyId id, float mass) {
  BodySlot* b = impl_->Find(id);
  // Written as a negated test so that NaN is refused along with zero and negative values.
  if (!b || !(mass > 0)) return;
  // On a kinematic body the value is only stored. Bullet keeps seeing 0 until the body turns
  // dynamic, while GetMass returns the stored mass.
  b->mass = mass;
  impl_->ApplyMassAndInertia(*b);
}
float World::GetDrag(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  return b ? b->drag : 0.0f;
}
void World::SetDrag(BodyId id, float drag) {
  BodySlot* b = impl_->Find(id);
  if (!b) return;
  // With 0 as the first argument, std::max turns NaN into 0 as well as negative values.
  b->drag = std::max(0.0f, drag);
  impl_->ApplyDamping(*b);
}
float World::GetAngularDrag(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  return b ? b->angularDrag : 0.0f;
}
void World::SetAngularDrag(BodyId id, float angularDrag) {
  BodySlot* b = impl_->Find(id);
  if (!b) return;
  b->angularDrag = std::max(0.0f, angularDrag);
  impl_->ApplyDamping(*b);
}
bool World::IsKinematic(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  return b && b->kinematic;
}
void World::SetKinematic(BodyId id, bool kinematic) {
  BodySlot* b = impl_->Find(id);
  // An unchanged flag stops here, which spares the body a needless removal and re-add and keeps
  // its velocity.
  if (!b || b->kinematic == kinematic) return;
  b->kinematic = kinematic;
  impl_->ApplyKinematic(*b);
  // Must come before ReAddBody: on adding, Bullet sorts bodies into static and moving ones by
  // their mass.
  impl_->ApplyMassAndInertia(*b);
  if (kinematic) {
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
  }
  impl_->ReAddBody(*b);
  SetUseGravity(id, b->useGravity);
}
void World::SetUseGravity(BodyId id, bool useGravity) {
  BodySlot* b = impl_->Find(id);
  if (!b) return;
  b->useGravity = useGravity;
  // The flag and the vector go together. The flag keeps Bullet from handing out world gravity when
  // the body is added again; the vector is what acts on it now.
  int flags = b->body->getFlags();
  if (useGravity) {
    b->body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    b->body->setGravity(ToBt(impl_->settings.gravity));
  } else {
    b->body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    b->body->setGravity(btVector3(0, 0, 0));
  }
}
void World::SetConstraints(BodyId id, std::uint32_t constraints) {
  BodySlot* b = impl_->Find(id);
  if (!b) return;
  b->constraints = constraints;
  impl_->ApplyConstraints(*b);
}
void World::SetCenterOfMass(BodyId id, Vec3 centerOfMass) {
  BodySlot* b = impl_->Find(id);
  if (!b) return;
  // Read before com changes, since ObjectPose depends on it; the body is then placed again so that
  // the object stays where it is. Lowering com from zero to (0, -0.5, 0) moves an unturned Bullet
  // body down by 0.5 and its child shapes up by 0.5 relative to it.
  btTransform object = impl_->ObjectPose(*b);
  b->com = btTransform(btQuaternion::getIdentity(), ToBt(centerOfMass));
  for (std::uint32_t s : b->solids) {
    const ColliderSlot& c = impl_->colliders[s];
    // The bounds are left alone here and recomputed once after the loop.
    b->compound->updateChildTransform(c.childIndex, b->com.inverse() * c.local, false);
  }
  b->compound->recalculateLocalAabb();
  b->body->setWorldTransform(object * b->com);
  b->body->setInterpolationWorldTransform(object * b->com);
  impl_->ApplyMassAndInertia(*b);
}

bool World::IsSleeping(BodyId id) const {
  const BodySlot* b = impl_->Find(id);
  return b && b->body->getActivationState() == ISLAND_SLEEPING;
}
void World::SetCanSleep(BodyId id, bool canSleep) {
  BodySlot* b = impl_->Find(id);
  if (!b) return;
  b->canSleep = canSleep;
  // The wish is stored above and takes effect through ApplyKinematic once the body turns dynamic.
  // Until then it stays in DISABLE_DEACTIVATION.
  if (b->kinematic) return;
  b->body->forceActivationState(canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
}
void World::WakeUp(BodyId id) {
  BodySlot* b = impl_->Find(id);
  if (b) b->body->activate(true);
}
void World::Sleep(BodyId id) {
  BodySlot* b = impl_->Find(id);
  // A body that may not sleep is in DISABLE_DEACTIVATION, which the plain setActivationState below
  // would not leave, so the call ends before its velocity is lost.
  if (!b || b->kinematic || !b->canSleep) return;
  // The motion is cleared first so that the body does not resume it on waking.
  b->body->setLinearVelocity(btVector3(0, 0, 0));
  b->body->setAngularVelocity(btVector3(0, 0, 0));
  b->body->setActivationState(ISLAND_SLEEPING);
}

void World::AddForce(BodyId id, Vec3 force, ForceMode mode) {
  BodySlot* b = impl_->Find(id);
  if (!b || b->kinematic) return;
  btVector3 f = ToBt(force);
  // Forces add up and act over the next step, while impulses change the velocity at once. Bullet
  // divides both by the mass, so the last two modes multiply by it to cancel that: acceleration 3
  // on mass 10 becomes force 30, and after a step of 0.02 the velocity has gained 0.06.
  switch (mode) {
    case ForceMode::Force:
      b->body->applyCentralForce(f);
      break;
    case ForceMode::Impulse:
      b->body->applyCentralImpulse(f);
      break;
    case ForceMode::Acceleration:
      b->body->applyCentralForce(f * b->mass);
      break;
    case ForceMode::VelocityChange:
      b->body->applyCentralImpulse(f * b->mass);
      break;
  }
  // Bullet does not move a sleeping body, so without this the push would not show.
  b->body->activate(true);
}

void World::AddForceAtPosition(BodyId id, Vec3 force, Vec3 position, ForceMode mode) {
  BodySlot* b = impl_->Find(id);
  if (!b || b->kinematic) return;
  btVector3 f = ToBt(force);
  // Bullet wants the arm from the centre of mass, in world directions. A position equal to the
  // centre gives a zero arm and so no turning.
  btVector3 rel = ToBt(position) - b->body->getWorldTransform().getOrigin();
  switch (mode) {
    case ForceMode::Force:
      b->body->applyForce(f, rel);
      break;
    case ForceMode::Impulse:
      b->body->applyImpulse(f, rel);
      break;
    // Inertia is computed from the same mass and grows with it, so the mass cancels out of both
    // the push and the turn.
    case ForceMode::Acceleration:
      b->body->applyForce(f * b->mass, rel);
      break;
    case ForceMode::VelocityChange:
      b->body->applyImpulse(f * b->mass, rel);
      break;
  }
  b->body->activate(true);
}

void World::AddTorque(BodyId id, Vec3 torque, ForceMode mode) {
  BodySlot* b = impl_->Find(id);
  if (!b || b->kinematic) return;
  btVector3 t = ToBt(torque);
  // The last two modes write the angular velocity directly, past the inertia, so frozen axes must
  // be masked by hand. Bullet applies this factor itself in the first two.
  btVector3 factor = b->body->getAngularFactor();
  switch (mode) {
    case ForceMode::Force:
      b->body->applyTorque(t);
      break;
    case ForceMode::Impulse:
      b->body->applyTorqueImpulse(t);
      break;
    case ForceMode::Acceleration:
      // The velocity changes at once, using the last step's length for the coming one:
      // acceleration 10 with 0.02 adds 0.2 radians per second.
      b->body->setAngularVelocity(b->body->getAngularVelocity() + t * factor * impl_->lastDt);
      break;
    case ForceMode::VelocityChange:
      b->body->setAngularVelocity(b->body->getAngularVelocity() + t * factor);
      break;
  }
  b->body->activate(true);
}

// --- colliders ------------------------------------------------------------------------------

namespace {
// Hands out a slot marked as belonging to no body and no compound; the caller fills in the rest.
// The vector may grow here, so references to other collider slots taken before the call can
// dangle.
std::uint32_t TakeColliderSlot(std::vector<ColliderSlot>& colliders,
                               std::vector<std::uint32_t>& freeList) {
  std::uint32_t slot;
  if (!freeList.empty()) {
    slot = freeList.back();
    freeList.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(colliders.size());
    colliders.emplace_back();
  }
  ColliderSlot& c = colliders[slot];
  c.generation = c.generation + 1 == 0 ? 1 : c.generation + 1;
  c.alive = true;
  c.body = -1;
  c.childIndex = -1;
  c.object.reset();
  return slot;
}
}  // namespace

ColliderId World::CreateCollider(BodyId bodyId, const ColliderDef& def) {
  Impl& w = *impl_;
  BodySlot* b = w.Find(bodyId);
  if (!b) return {};
  // Built before a slot is taken, so a refused definition leaves the free list and the slots
  // untouched.
  auto shape = MakeShape(def);
  if (!shape) return {};
  std::uint32_t slot = TakeColliderSlot(w.colliders, w.freeColliders);
  ColliderSlot& c = w.colliders[slot];
  c.shape = std::move(shape);
  c.body = static_cast<int>(bodyId.index);
  c.local = ToBt(def.center, def.rotation);
  c.isTrigger = def.isTrigger;
  c.layer = std::clamp(def.layer, 0, 31);
  c.userData = def.userData;
  if (def.isTrigger) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    // A trigger reports overlaps without pushing. It counts as kinematic and stays active because
    // it is moved from outside, by SyncTriggers.
    c.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
    c.object->setActivationState(DISABLE_DEACTIVATION);
    // Sharing the body's index is what lets PairFilter skip the pair. The second index names the
    // collider slot, so ColliderOf needs no child index here.
    c.object->setUserIndex(c.body + 1);
    c.object->setUserIndex2(static_cast<int>(slot));
    c.object->setWorldTransform(w.ObjectPose(*b) * c.local);
    w.world->addCollisionObject(c.object.get(), kGroupBodyTrigger, MaskOf(kGroupBodyTrigger));
    b->triggers.push_back(slot);
  } else {
    // A solid's child index in the compound equals its position in b->solids. ColliderOf reads the
    // list by that index and DestroyCollider keeps the two in step, so add to both together.
    c.childIndex = b->compound->getNumChildShapes();
    b->compound->addChildShape(b->com.inverse() * c.local, c.shape.get());
    b->solids.push_back(slot);
    // Friction and restitution belong to the whole Bullet body, not to a child, so the solid added
    // last sets them for all.
    b->body->setFriction(def.friction);
    b->body->setRestitution(def.restitution);
    w.ApplyMassAndInertia(*b);
    w.world->updateSingleAabb(b->body.get());
    if (!b->kinematic) b->body->activate(true);
  }
  return w.IdOfCollider(static_cast<int>(slot));
}

ColliderId World::CreateStaticCollider(const Pose& objectPose, const ColliderDef& def) {
  Impl& w = *impl_;
  auto shape = MakeShape(def);
  if (!shape) return {};
  std::uint32_t slot = TakeColliderSlot(w.colliders, w.freeColliders);
  ColliderSlot& c = w.colliders[slot];
  c.shape = std::move(shape);
  c.local = ToBt(def.center, def.rotation);
  // Kept apart from local, so SetStaticPose can replace the object's pose without losing the
  // collider's own offset.
  c.staticPose = ToBt(objectPose);
  c.isTrigger = def.isTrigger;
  c.layer = std::clamp(def.layer, 0, 31);
  c.userData = def.userData;
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (def.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  c.object->setFriction(def.friction);
  c.object->setRestitution(def.restitution);
  c.object->setUserIndex(0);
  c.object->setUserIndex2(static_cast<int>(slot));
  c.object->setWorldTransform(c.staticPose * c.local);
  int group = def.isTrigger ? kGroupStaticTrigger : kGroupStatic;
  w.world->addCollisionObject(c.object.get(), group, MaskOf(group));
  return w.IdOfCollider(static_cast<int>(slot));
}

void World::DestroyCollider(ColliderId id) {
  Impl& w = *impl_;
  ColliderSlot* c = w.Find(id);
  if (!c) return;
  tracker_.Forget(Key(id));
  // Triggers and static colliders have an object of their own. A solid has none and lives only in
  // its body's compound.
  if (c->object) {
    w.world->removeCollisionObject(c->object.get());
    if (c->body >= 0) std::erase(w.bodies[c->body].triggers, id.index);
  } else if (c->body >= 0) {
    BodySlot& b = w.bodies[c->body];
    // Bullet moves the last child into the gap; we mirror that so child indices stay right.
    int gap = c->childIndex;
    b.compound->removeChildShapeByIndex(gap);
    // With solids 4, 7, 9, removing slot 4 at child 0 leaves 9, 7, and slot 9 gets child index 0.
    // When the removed solid is the last one, there is nothing to renumber.
    std::uint32_t last = b.solids.back();
    b.solids[gap] = last;
    b.solids.pop_back();
    if (last != id.index) w.colliders[last].childIndex = gap;
    // Contact points remember child indices, so the body's pairs are rebuilt from scratch.
    if (b.body->getBroadphaseHandle()) {
      w.world->getPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(),
                                                   w.dispatcher.get());
    }
    w.ApplyMassAndInertia(b);
    w.world->updateSingleAabb(b.body.get());
    if (!b.kinematic) b.body->activate(true);
  }
  // The object points to the shape, so it goes first.
  c->object.reset();
  c->shape.reset();
  c->alive = false;
  w.freeColliders.push_back(id.index);
}

bool World::IsValid(ColliderId id) const {
  return impl_->Find(id) != nullptr;
}

BodyId World::GetBody(ColliderId id) const {
  const ColliderSlot* c = impl_->Find(id);
  // A static collider has body -1 and gives a null id.
  return c && c->body >= 0 ? impl_->IdOfBody(c->body) : BodyId{};
}
bool World::IsTrigger(ColliderId id) const {
  const ColliderSlot* c = impl_->Find(id);
  return c && c->isTrigger;
}
int World::GetLayer(ColliderId id) const {
  const ColliderSlot* c = impl_->Find(id);
  return c ? c->layer : 0;
}
void World::SetLayer(ColliderId id, int layer) {
  ColliderSlot* c = impl_->Find(id);
  // Only the stored number changes. PairFilter works on groups, not layers, so no pairs need
  // rebuilding.
  if (c) c->layer = std::clamp(layer, 0, 31);
}
std::uint64_t World::GetUserData(ColliderId id) const {
  const ColliderSlot* c = impl_->Find(id);
  return c ? c->userData : 0;
}

void World::SetStaticPose(ColliderId id, const Pose& objectPose) {
  ColliderSlot* c = impl_->Find(id);
  // A collider on a body follows that body, so only static ones can be placed this way; those
  // always have an object.
  if (!c || c->body >= 0) return;
  c->staticPose = ToBt(objectPose);
  c->object->setWorldTransform(c->staticPose * c->local);
  impl_->world->updateSingleAabb(c->object.get());
}

Pose World::GetColliderPose(ColliderId id) const {
  const ColliderSlot* c = impl_->Find(id);
  if (!c) return {};
  if (c->body < 0) return FromBt(c->staticPose * c->local);
  // Computed from the body, not from a Bullet object, so it works for solids too, which have no
  // object of their own.
  return FromBt(impl_->ObjectPose(impl_->bodies[c->body]) * c->local);
}

// --- stepping -------------------------------------------------------------------------------

void World::Step(float dt) {
  Impl& w = *impl_;
  // Cleared before dt is checked, so a refused step leaves no contacts from the one before.
  contacts_.clear();
  if (!(dt > 0)) return;
  // Damping depends on the step length, so every live body is recomputed when it changes; with a
  // fixed step this is skipped.
  if (dt != w.lastDt) {
    w.lastDt = dt;
    for (BodySlot& b : w.bodies) {
      if (b.alive) w.ApplyDamping(b);
    }
  }
  for (BodySlot& b : w.bodies) {
    if (!b.alive) continue;
    // Must be read before Bullet runs: the pose is where interpolation starts, and the velocities
    // are those from before contacts change them.
    b.previous = w.ObjectPose(b);
    b.preVelocity = b.body->getLinearVelocity();
    b.preAngular = b.body->getAngularVelocity();
  }
  // Zero sub-steps: exactly one internal step of dt; the engine's fixed step does the rest.
  w.world->stepSimulation(dt, 0);
  for (BodySlot& b : w.bodies) {
    // Bullet has just moved the bodies but not their triggers; they catch up before
    // CollectContacts runs.
    if (b.alive) w.SyncTriggers(b);
  }
  CollectContacts();
}

btDiscreteDynamicsWorld& World::Bullet() {
  return *impl_->world;
}

btRigidBody* World::BulletBody(BodyId id) {
  BodySlot* b = impl_->Find(id);
  // The slot owns the body, so the pointer is dead after DestroyBody.
  return b ? b->body.get() : nullptr;
}

ColliderId World::ColliderOf(const btCollisionObject* object, int childIndex) const {
  if (!object) return {};
  const Impl& w = *impl_;
  // Triggers and static colliders name their slot directly. For a body's compound the child index
  // has to pick the solid.
  int own = object->getUserIndex2();
  if (own >= 0) {
    return own < static_cast<int>(w.colliders.size()) && w.colliders[own].alive
               ? w.IdOfCollider(own)
               : ColliderId{};
  }
  int body = object->getUserIndex() - 1;
  if (body < 0 || body >= static_cast<int>(w.bodies.size()) || !w.bodies[body].alive) return {};
  const BodySlot& b = w.bodies[body];
  if (childIndex < 0 || childIndex >= static_cast<int>(b.solids.size())) {
    // Some shape pairs do not report the child; a body with one solid is unambiguous.
    return b.solids.size() == 1 ? w.IdOfCollider(static_cast<int>(b.solids[0])) : ColliderId{};
  }
  return w.IdOfCollider(static_cast<int>(b.solids[childIndex]));
}

BodyId World::BodyOf(const btCollisionObject* object) const {
  if (!object) return {};
  // A trigger on a body gives that body, as it shares the index. A static object has 0, which
  // becomes -1 and gives a null id.
  int body = object->getUserIndex() - 1;
  if (body < 0 || body >= static_cast<int>(impl_->bodies.size()) || !impl_->bodies[body].alive) {
    return {};
  }
  return impl_->IdOfBody(body);
}

}  // namespace engine::physics
