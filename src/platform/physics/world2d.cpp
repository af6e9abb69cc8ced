/*
 * Keeps 2D bodies and their circle or box colliders in slot arrays, moves the bodies by velocity
 * and reports pairs that begin to overlap, without pushing anything apart. An id is a slot plus a
 * generation, and public calls resolve it through Find, so the id of a destroyed object yields a
 * default value or does nothing. The placed shape of a collider is refreshed when its carrier or
 * static pose changes; Step tests those shapes, passes overlapping pairs to the contact tracker
 * and turns the begun ones into events.
 */
#include "platform/physics/world2d.h"

#include <cmath>

namespace engine::physics {

// Room up front for the pairs, events and freed slots of a level: the first pickup collected
// must not allocate.
World2D::World2D() {
  freeBodies_.reserve(64);
  freeColliders_.reserve(64);
  begun_.reserve(64);
  events_.reserve(64);
}

namespace {
// Slot in the high half, generation in the low half, so keys sort by slot first and Step can
// unpack them again: slot 3, generation 2 gives 3 * 2^32 + 2 = 12884901890.
std::uint64_t Key2D(Collider2DId id) {
  return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}
// Skips 0 on wrap-around, because generation 0 marks a null id.
std::uint32_t NextGeneration(std::uint32_t g) {
  return g + 1 == 0 ? 1 : g + 1;
}
}  // namespace

// The generation must match as well as the slot, so an old id does not reach the object that
// reuses its slot. The pointer holds only until bodies_ grows.
const World2D::Body* World2D::Find(Body2DId id) const {
  if (id.IsNull() || id.index >= bodies_.size()) return nullptr;
  const Body& b = bodies_[id.index];
  return b.alive && b.generation == id.generation ? &b : nullptr;
}
World2D::Body* World2D::Find(Body2DId id) {
  return const_cast<Body*>(static_cast<const World2D*>(this)->Find(id));
}
const World2D::Collider* World2D::Find(Collider2DId id) const {
  if (id.IsNull() || id.index >= colliders_.size()) return nullptr;
  const Collider& c = colliders_[id.index];
  return c.alive && c.generation == id.generation ? &c : nullptr;
}
World2D::Collider* World2D::Find(Collider2DId id) {
  return const_cast<Collider*>(static_cast<const World2D*>(this)->Find(id));
}

Body2DId World2D::CreateBody(const Body2DDef& def) {
  std::uint32_t slot;
  if (!freeBodies_.empty()) {
    slot = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(bodies_.size());
    bodies_.emplace_back();
  }
  Body& b = bodies_[slot];
  b.generation = NextGeneration(b.generation);
  b.alive = true;
  b.position = def.position;
  b.angle = def.angle;
  b.velocity = def.velocity;
  b.colliders.clear();
  return {slot, b.generation};
}

// DestroyCollider erases each collider from this body's list, which is what ends the loop; bodies_
// is not resized meanwhile, so b stays valid.
void World2D::DestroyBody(Body2DId id) {
  Body* b = Find(id);
  if (!b) return;
  while (!b->colliders.empty()) DestroyCollider(IdOf(b->colliders.back()));
  b->alive = false;
  freeBodies_.push_back(id.index);
}

bool World2D::IsValid(Body2DId id) const {
  return Find(id) != nullptr;
}

Vec2 World2D::GetPosition(Body2DId id) const {
  const Body* b = Find(id);
  return b ? b->position : Vec2{};
}

// Re-places the carried colliders at once but tests nothing; an overlap caused by the move is
// found by the next Step.
void World2D::SetPose(Body2DId id, Vec2 position, float angle) {
  Body* b = Find(id);
  if (!b) return;
  b->position = position;
  b->angle = angle;
  for (std::uint32_t c : b->colliders) Place(colliders_[c], position, angle);
}

Vec2 World2D::GetVelocity(Body2DId id) const {
  const Body* b = Find(id);
  return b ? b->velocity : Vec2{};
}

void World2D::SetVelocity(Body2DId id, Vec2 velocity) {
  if (Body* b = Find(id)) b->velocity = velocity;
}

std::uint32_t World2D::TakeColliderSlot() {
  std::uint32_t slot;
  if (!freeColliders_.empty()) {
    slot = freeColliders_.back();
    freeColliders_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(colliders_.size());
    colliders_.emplace_back();
  }
  Collider& c = colliders_[slot];
  c.generation = NextGeneration(c.generation);
  c.alive = true;
  // A reused slot may still name its old carrier; CreateStaticCollider relies on this reset.
  c.body = -1;
  return slot;
}

// Turns the offset by the carrier's angle before adding it: at 90 degrees an offset of (1, 0)
// becomes about (0, 1).
void World2D::Place(Collider& c, Vec2 carrier, float carrierAngle) {
  float a = carrierAngle * kDeg2Rad;
  float cs = std::cos(a), sn = std::sin(a);
  Vec2 o = c.def.offset;
  c.placed.circle = c.def.circle;
  c.placed.center = carrier + Vec2{o.x * cs - o.y * sn, o.x * sn + o.y * cs};
  c.placed.radius = c.def.radius;
  c.placed.halfExtents = c.def.size * 0.5f;
  c.placed.angle = carrierAngle + c.def.angle;
}

Collider2DId World2D::CreateCollider(Body2DId bodyId, const Collider2DDef& def) {
  Body* b = Find(bodyId);
  if (!b) return {};
  std::uint32_t slot = TakeColliderSlot();
  // Taken only after TakeColliderSlot, which may grow colliders_ and move its elements.
  Collider& c = colliders_[slot];
  c.def = def;
  c.body = static_cast<int>(bodyId.index);
  Place(c, b->position, b->angle);
  bodies_[bodyId.index].colliders.push_back(slot);
  return IdOf(slot);
}

Collider2DId World2D::CreateStaticCollider(Vec2 position, float angle, const Collider2DDef& def) {
  std::uint32_t slot = TakeColliderSlot();
  Collider& c = colliders_[slot];
  c.def = def;
  Place(c, position, angle);
  return IdOf(slot);
}

void World2D::DestroyCollider(Collider2DId id) {
  Collider* c = Find(id);
  if (!c) return;
  // Static colliders have body -1 and are in no body's list.
  if (c->body >= 0) std::erase(bodies_[c->body].colliders, id.index);
  tracker_.Forget(Key2D(id));
  c->alive = false;
  freeColliders_.push_back(id.index);
}

bool World2D::IsValid(Collider2DId id) const {
  return Find(id) != nullptr;
}

void World2D::SetStaticPose(Collider2DId id, Vec2 position, float angle) {
  Collider* c = Find(id);
  // Carried colliders are left alone, since their place follows from their body.
  if (c && c->body < 0) Place(*c, position, angle);
}

bool World2D::IsTrigger(Collider2DId id) const {
  const Collider* c = Find(id);
  return c && c->def.isTrigger;
}

std::uint64_t World2D::GetUserData(Collider2DId id) const {
  const Collider* c = Find(id);
  return c ? c->def.userData : 0;
}

Body2DId World2D::GetBody(Collider2DId id) const {
  const Collider* c = Find(id);
  if (!c || c->body < 0) return {};
  return {static_cast<std::uint32_t>(c->body), bodies_[c->body].generation};
}

void World2D::Step(float dt) {
  events_.clear();
  // Also rejects NaN. The events are already cleared, but no tracker round is run, so the
  // tracker's pairs stay as they were.
  if (!(dt > 0)) return;
  for (Body& b : bodies_) {
    // A resting body's colliders are already in place from CreateCollider or SetPose.
    if (!b.alive || (b.velocity.x == 0 && b.velocity.y == 0)) continue;
    b.position = b.position + b.velocity * dt;
    for (std::uint32_t c : b.colliders) Place(colliders_[c], b.position, b.angle);
  }
  // Pickups are few and bodies fewer: every carried collider against every other is cheap.
  tracker_.BeginRound();
  const std::uint32_t n = static_cast<std::uint32_t>(colliders_.size());
  for (std::uint32_t i = 0; i < n; ++i) {
    const Collider& ci = colliders_[i];
    // The outer side must be carried by a body, so two static colliders are never tested against
    // each other.
    if (!ci.alive || ci.body < 0) continue;
    for (std::uint32_t j = 0; j < n; ++j) {
      const Collider& cj = colliders_[j];
      if (j == i || !cj.alive || cj.body == ci.body) continue;
      // With carried colliders in slots 2 and 5, the pair is tested at i = 2 and skipped at i = 5.
      // A static j is tested whatever its slot, as it never takes the outer side.
      if (cj.body >= 0 && j < i) continue;  // that pair was seen from j's side
      if (!ci.def.isTrigger && !cj.def.isTrigger) continue;
      if (Overlaps(ci.placed, cj.placed)) tracker_.Touch(MakePair(Key2D(IdOf(i)), Key2D(IdOf(j))));
    }
  }
  tracker_.EndRound(begun_);
  for (const PairKey& p : begun_) {
    events_.push_back({{static_cast<std::uint32_t>(p.a >> 32), static_cast<std::uint32_t>(p.a)},
                       {static_cast<std::uint32_t>(p.b >> 32), static_cast<std::uint32_t>(p.b)}});
  }
}

}  // namespace engine::physics
