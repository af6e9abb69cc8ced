/*
 * Keeps two physics worlds, 3D and 2D, in step with the engine's objects. Components only enter
 * themselves in lists and raise flags; Flush later creates what is missing, bodies before
 * colliders. FixedStep then pushes moved transforms into the 3D world, steps it, pulls the results
 * back, lets the 2D layer follow and step, and delivers the contacts last. Each world collider
 * carries its component's packed id as user data, which is how contacts and queries find their way
 * back to components.
 */
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/callback_guard.h"
#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

// Index in the high half, generation in the low half: index 5 with generation 2 gives 0x500000002.
// Unpack must split it the same way.
std::uint64_t Pack(ObjectId id) {
  return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

// The narrowing cast keeps the low 32 bits, the generation. The result is null when the table
// finds no object for the id or when the object is not a T.
template <class T>
T* Unpack(const ObjectTable& objects, std::uint64_t key) {
  ObjectId id{static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key)};
  return dynamic_cast<T*>(objects.Find(id));
}

// Applied to scales before a shape is described, so a mirrored object with scale (-2, 1, 1) gets
// the sizes of (2, 1, 1).
Vec3 Abs(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Angle in the ground plane of an object's local x axis (see PlacedShape2D).
float PlaneAngle(const Transform* t) {
  // Only x and z count. A local x axis pointing along world z, (0, 0, 1), gives atan2(1, 0), which
  // is 90 degrees.
  Vec3 r = t->right();
  return std::atan2(r.z, r.x) * kRad2Deg;
}

// Turns x towards y, so (1, 0) by 90 degrees becomes (0, 1). That is the sense of PlaneAngle, with
// ground y standing for world z.
Vec2 Rotate2(Vec2 v, float degrees) {
  float a = degrees * kDeg2Rad, c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Runs a contact callback the way the engine runs every other step: an exception is a log line.
template <class F>
void Guard(Behaviour* b, const char* step, F&& f) {
  GuardStep(*b, step, f);
}

// Calls `f` on every awake behaviour of `go` (contact messages reach disabled ones too), by
// index: a callback may add components.
template <class F>
void ForEachBehaviour(GameObject* go, F&& f) {
  if (!go || !go->activeInHierarchy()) return;
  for (std::size_t i = 0; i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    // The IsBehaviour test is what makes the static_cast below valid. IsAlive is asked at each
    // component's turn, because an earlier callback may have destroyed it.
    if (!c->IsBehaviour() || !c->IsAlive()) continue;
    auto* b = static_cast<Behaviour*>(c);
    if (b->awakeCalled()) f(b);
  }
}

template <class T>
void Compact(std::vector<Ref<T>>& v) {
  std::erase_if(v, [](const Ref<T>& r) { return !r; });
}

}  // namespace

// The system is handed the table of this same engine and keeps a reference to it, so the table has
// to outlive the system.
PhysicsSystem& PhysicsSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<PhysicsSystem>()) return *s;
  return *engine.AddSystem<PhysicsSystem>(engine.objectTable());
}

// --- registration ---------------------------------------------------------------------------

void PhysicsSystem::Add(Rigidbody* rb) {
  // No body is made yet. Colliders that already exist below this object may now belong to it,
  // hence the reattach flag as well.
  bodies_.emplace_back(rb);
  dirty_ = reattach_ = true;
}
void PhysicsSystem::Remove(Rigidbody* rb) {
  std::erase_if(bodies_, [rb](const Ref<Rigidbody>& r) { return !r || r.get() == rb; });
  if (!rb->body_.IsNull()) world_.DestroyBody(rb->body_);  // its colliders go too
  // A null handle makes Flush build a new body if the component is added again. Colliders
  // destroyed with the old body fail IsValid there and are created afresh.
  rb->body_ = {};
  dirty_ = reattach_ = true;
}
void PhysicsSystem::Add(Collider* c) {
  colliders_.emplace_back(c);
  dirty_ = true;
}
// Raises no flag, since taking a collider away leaves nothing to create or reattach.
void PhysicsSystem::Remove(Collider* c) {
  std::erase_if(colliders_, [c](const Ref<Collider>& r) { return !r || r.get() == c; });
  world_.DestroyCollider(c->id_);
  c->id_ = {};
  c->attached_ = nullptr;
}
void PhysicsSystem::Add(Rigidbody2D* rb) {
  bodies2d_.emplace_back(rb);
  dirty_ = reattach_ = true;
}
void PhysicsSystem::Remove(Rigidbody2D* rb) {
  std::erase_if(bodies2d_, [rb](const Ref<Rigidbody2D>& r) { return !r || r.get() == rb; });
  world2d_.DestroyBody(rb->body_);
  rb->body_ = {};
  dirty_ = reattach_ = true;
}
void PhysicsSystem::Add(Collider2D* c) {
  colliders2d_.emplace_back(c);
  dirty_ = true;
}
void PhysicsSystem::Remove(Collider2D* c) {
  std::erase_if(colliders2d_, [c](const Ref<Collider2D>& r) { return !r || r.get() == c; });
  world2d_.DestroyCollider(c->id_);
  c->id_ = {};
  c->attached_ = nullptr;
}

// Validity comes first, so user data is read only through a live handle. A live collider can still
// yield null if its component is no longer in the table.
Collider* PhysicsSystem::ColliderOf(physics::ColliderId id) const {
  return world_.IsValid(id) ? Unpack<Collider>(objects_, world_.GetUserData(id)) : nullptr;
}
Collider2D* PhysicsSystem::ColliderOf(physics::Collider2DId id) const {
  return world2d_.IsValid(id) ? Unpack<Collider2D>(objects_, world2d_.GetUserData(id)) : nullptr;
}

// --- creation -------------------------------------------------------------------------------

void PhysicsSystem::CreateBody(Rigidbody* rb) {
  Transform* t = rb->transform();
  physics::BodyDef def;
  def.pose = {t->position(), t->rotation()};
  def.mass = rb->mass;
  def.drag = rb->drag;
  def.angularDrag = rb->angularDrag;
  def.useGravity = rb->useGravity;
  def.kinematic = rb->isKinematic;
  def.constraints = static_cast<std::uint32_t>(rb->constraints);
  def.centerOfMass = rb->centerOfMass;
  rb->body_ = world_.CreateBody(def);
  // Remembering the starting pose keeps the next PushTransforms from taking the new body for one
  // that game code moved.
  rb->lastPosition_ = def.pose.position;
  rb->lastRotation_ = def.pose.rotation;
}

namespace {
// The registered body a collider moves with: the nearest Rigidbody above it that is enabled.
template <class Body>
Body* CarrierOf(GameObject* go) {
  Body* rb = go->GetComponentInParent<Body>();
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}
}  // namespace

void PhysicsSystem::CreateCollider(Collider* c) {
  GameObject* go = c->gameObject();
  Transform* t = go->transform();
  physics::ColliderDef def = c->Describe(Abs(t->lossyScale()));
  def.isTrigger = c->isTrigger;
  def.layer = go->layer;
  def.userData = Pack(c->id());
  Rigidbody* rb = CarrierOf<Rigidbody>(go);
  // Flush creates the registered bodies first; this covers a carrier that still has none.
  if (rb && rb->body_.IsNull()) CreateBody(rb);
  if (rb) {
    // The collider's place in the frame of the body's object.
    Transform* bt = rb->transform();
    Quat inv = bt->rotation().Inverse();
    Quat rel = inv * t->rotation();
    // World offset and rotation are undone by the body's rotation. With the body at (10, 0, 0)
    // turned 180 degrees about y, and the collider's object at (12, 0, 0) turned the same way, a
    // center of (0, 1, 0) becomes (-2, 1, 0).
    def.center = inv * (t->position() - bt->position()) + rel * def.center;
    def.rotation = rel * def.rotation;
    c->id_ = world_.CreateCollider(rb->body_, def);
  } else {
    c->id_ = world_.CreateStaticCollider({t->position(), t->rotation()}, def);
  }
  // Flush compares this with the current carrier to decide whether the collider has to be rebuilt.
  c->attached_ = rb;
  c->lastPosition_ = t->position();
  c->lastRotation_ = t->rotation();
  if (c->id_.IsNull()) {
    Debug::LogError(std::string(c->TypeName()) + " on '" + go->name +
                    "' has no usable shape (sizes must be above 0, a mesh needs vertices)");
  }
}

void PhysicsSystem::CreateBody2D(Rigidbody2D* rb) {
  Transform* t = rb->transform();
  physics::Body2DDef def;
  def.position = physics::GroundPoint(t->position());
  def.angle = PlaneAngle(t);
  def.velocity = rb->velocity;
  rb->body_ = world2d_.CreateBody(def);
}

void PhysicsSystem::CreateCollider2D(Collider2D* c) {
  GameObject* go = c->gameObject();
  Transform* t = go->transform();
  physics::Collider2DDef def = c->Describe(Abs(t->lossyScale()));
  def.isTrigger = c->isTrigger;
  def.userData = Pack(c->id());
  Rigidbody2D* rb = CarrierOf<Rigidbody2D>(go);
  if (rb && rb->body_.IsNull()) CreateBody2D(rb);
  float angle = PlaneAngle(t);
  if (rb) {
    float bodyAngle = PlaneAngle(rb->transform());
    Vec2 rel =
        physics::GroundPoint(t->position()) - physics::GroundPoint(rb->transform()->position());
    Vec2 world = rel + Rotate2(def.offset, angle);
    // Back into the body's frame. With both objects at 90 degrees, the collider 3 along x from the
    // body and an offset of (1, 0), `world` is (3, 1) and the result (1, -3).
    def.offset = Rotate2(world, -bodyAngle);
    def.angle += angle - bodyAngle;
    c->id_ = world2d_.CreateCollider(rb->body_, def);
  } else {
    c->id_ = world2d_.CreateStaticCollider(physics::GroundPoint(t->position()), angle, def);
  }
  c->attached_ = rb;
}

void PhysicsSystem::Flush() {
  // Makes the call cheap enough for each query to start with it.
  if (!dirty_ && !reattach_) return;
  // The loops below dereference their refs unchecked, so the empty ones have to go first.
  Compact(bodies_);
  Compact(colliders_);
  Compact(bodies2d_);
  Compact(colliders2d_);
  for (auto& r : bodies_) {
    if (r->body_.IsNull()) CreateBody(r.get());
  }
  for (auto& r : bodies2d_) {
    if (r->body_.IsNull()) CreateBody2D(r.get());
  }
  for (auto& r : colliders_) {
    Collider* c = r.get();
    bool valid = world_.IsValid(c->id_);
    // A collider's place is stored in its carrier's frame, so a new carrier means destroying and
    // recreating it. The walk up the parents is made only when bodies came or went.
    if (valid && reattach_ && CarrierOf<Rigidbody>(c->gameObject()) != c->attached_) {
      world_.DestroyCollider(c->id_);
      valid = false;
    }
    if (!valid) CreateCollider(c);
  }
  for (auto& r : colliders2d_) {
    Collider2D* c = r.get();
    bool valid = world2d_.IsValid(c->id_);
    if (valid && reattach_ && CarrierOf<Rigidbody2D>(c->gameObject()) != c->attached_) {
      world2d_.DestroyCollider(c->id_);
      valid = false;
    }
    if (!valid) CreateCollider2D(c);
  }
  dirty_ = reattach_ = false;
}

// --- the step -------------------------------------------------------------------------------

void PhysicsSystem::PushTransforms() {
  for (auto& r : bodies_) {
    Rigidbody* rb = r.get();
    if (!rb || rb->body_.IsNull()) continue;
    Transform* t = rb->transform();
    // Nothing in its chain of transforms changed: no world pose to work out.
    const uint64_t stamp = t->changeStamp();
    if (stamp == rb->pushedStamp_) continue;
    rb->pushedStamp_ = stamp;
    Vec3 p = t->position();
    Quat q = t->rotation();
    // PullTransforms writes poses too, which can change the stamp. Comparing with the pose it
    // recorded stops the simulation's own result from being sent back as a teleport.
    if (p == rb->lastPosition_ && q == rb->lastRotation_) continue;
    world_.SetPose(rb->body_, {p, q});  // game code moved it: teleport, or the kinematic target
    rb->lastPosition_ = p;
    rb->lastRotation_ = q;
  }
  for (auto& r : colliders_) {
    Collider* c = r.get();
    if (!c || c->id_.IsNull()) continue;
    GameObject* go = c->gameObject();
    // Done before the attached colliders are skipped, because they can change layer too.
    if (world_.GetLayer(c->id_) != go->layer) world_.SetLayer(c->id_, go->layer);
    // An attached collider moves with its body, so only static ones need a pose of their own.
    if (c->attached_) continue;
    Transform* t = go->transform();
    const uint64_t stamp = t->changeStamp();
    if (stamp == c->pushedStamp_) continue;
    c->pushedStamp_ = stamp;
    Vec3 p = t->position();
    Quat q = t->rotation();
    if (p == c->lastPosition_ && q == c->lastRotation_) continue;
    world_.SetStaticPose(c->id_, {p, q});  // an animated obstacle, a barrier
    c->lastPosition_ = p;
    c->lastRotation_ = q;
  }
}

void PhysicsSystem::PullTransforms() {
  for (auto& r : bodies_) {
    Rigidbody* rb = r.get();
    // A kinematic body takes its pose from game code, and a sleeping one has not moved, so neither
    // is written back.
    if (!rb || rb->body_.IsNull() || world_.IsKinematic(rb->body_) ||
        world_.IsSleeping(rb->body_)) {
      continue;
    }
    physics::Pose p = world_.GetPose(rb->body_);
    Transform* t = rb->transform();
    t->SetPosition(p.position);
    t->SetRotation(p.rotation);
    // Read back: a parent's transform may round the values a little.
    rb->lastPosition_ = t->position();
    rb->lastRotation_ = t->rotation();
  }
}

void PhysicsSystem::Sync2D() {
  for (auto& r : bodies2d_) {
    Rigidbody2D* rb = r.get();
    if (!rb || rb->body_.IsNull()) continue;
    Transform* t = rb->transform();
    // Runs after PullTransforms, so a 2D body on an object that the 3D world moves gets this
    // step's pose.
    world2d_.SetPose(rb->body_, physics::GroundPoint(t->position()), PlaneAngle(t));
    // The component's velocity is the source: it replaces the 2D world's value in each step.
    world2d_.SetVelocity(rb->body_, rb->velocity);
  }
  for (auto& r : colliders2d_) {
    Collider2D* c = r.get();
    if (!c || c->id_.IsNull() || c->attached_) continue;
    Transform* t = c->transform();
    world2d_.SetStaticPose(c->id_, physics::GroundPoint(t->position()), PlaneAngle(t));
  }
}

void PhysicsSystem::FixedStep(float dt) {
  Flush();
  PushTransforms();
  world_.Step(dt);
  PullTransforms();
  Sync2D();
  world2d_.Step(dt);
  for (auto& r : bodies2d_) {
    Rigidbody2D* rb = r.get();
    // With zero velocity the 2D body merely follows its object, so there is nothing to write back.
    if (!rb || rb->body_.IsNull() || (rb->velocity.x == 0 && rb->velocity.y == 0)) continue;
    Transform* t = rb->transform();
    Vec2 g = world2d_.GetPosition(rb->body_);
    Vec3 p = t->position();
    // Ground y is world z, and the height is kept: ground (4, 7) for an object at height 2 gives
    // (4, 2, 7).
    t->SetPosition({g.x, p.y, g.y});
  }
  // Copies: a callback may add or remove colliders, which must not disturb this delivery.
  contacts_ = world_.Contacts();
  events2d_ = world2d_.Events();
  Dispatch();
  Dispatch2D();
}

void PhysicsSystem::Dispatch() {
  for (const physics::ContactEvent& e : contacts_) {
    // Refs, not raw pointers, because a callback may destroy either collider. Resolving the ids
    // per event also drops pairs that an earlier callback broke up.
    Ref<Collider> a = ColliderOf(e.a), b = ColliderOf(e.b);
    if (!a || !b) continue;
    // Each side hears about the other: its own object, then the body's object above it.
    auto deliver = [&](Ref<Collider>& self, Ref<Collider>& other, Vec3 normal) {
      if (!self || !other) return;
      Collision col;
      col.collider = other.get();
      col.gameObject = other->gameObject();
      col.transform = other->transform();
      col.rigidbody = other->attachedRigidbody();
      col.point = e.point;
      col.normal = normal;
      col.relativeSpeed = e.relativeSpeed;
      GameObject* own = self->gameObject();
      Rigidbody* rb = self->attachedRigidbody();
      // Null when the body sits on the collider's own object, so its behaviours are not told
      // twice. ForEachBehaviour skips a null target.
      GameObject* carrier = rb && rb->gameObject() != own ? rb->gameObject() : nullptr;
      for (GameObject* target : {own, carrier}) {
        ForEachBehaviour(target, [&](Behaviour* beh) {
          // Checked before each behaviour, since the one before it may have destroyed the other
          // collider that `col` points to.
          if (!other) return;
          if (e.trigger) {
            Guard(beh, "OnTriggerEnter", [&] { beh->OnTriggerEnter(other.get()); });
          } else {
            Guard(beh, "OnCollisionEnter", [&] { beh->OnCollisionEnter(col); });
          }
        });
      }
    };
    // The event's normal runs from b towards a, so it pushes a away as it stands; b gets it
    // reversed.
    deliver(a, b, e.normal);
    deliver(b, a, -e.normal);
  }
}

void PhysicsSystem::Dispatch2D() {
  for (const physics::Trigger2DEvent& e : events2d_) {
    Ref<Collider2D> a = ColliderOf(e.a), b = ColliderOf(e.b);
    if (!a || !b) continue;
    // The same two-sided delivery as in Dispatch, but with triggers only: no point, normal or
    // Collision to fill in.
    auto deliver = [&](Ref<Collider2D>& self, Ref<Collider2D>& other) {
      if (!self || !other) return;
      GameObject* own = self->gameObject();
      Rigidbody2D* rb = self->attachedRigidbody();
      GameObject* carrier = rb && rb->gameObject() != own ? rb->gameObject() : nullptr;
      for (GameObject* target : {own, carrier}) {
        ForEachBehaviour(target, [&](Behaviour* beh) {
          if (!other) return;
          Guard(beh, "OnTriggerEnter2D", [&] { beh->OnTriggerEnter2D(other.get()); });
        });
      }
    };
    deliver(a, b);
    deliver(b, a);
  }
}

}  // namespace engine
