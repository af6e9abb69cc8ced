#pragma once
// The 2D trigger layer: circles and boxes in the ground plane (world x, z), 2D bodies that move
// them, and an event each time a pair with a trigger in it starts to overlap. No collision
// response: pickups only need to know they were entered.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/shapes2d.h"

namespace engine::physics {

struct Body2DId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const Body2DId&) const = default;
};

struct Collider2DId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const Collider2DId&) const = default;
  constexpr auto operator<=>(const Collider2DId&) const = default;
};

/// The point of the ground plane under a world position.
inline Vec2 GroundPoint(Vec3 p) {
  return {p.x, p.z};
}

struct Body2DDef {
  Vec2 position{};
  float angle = 0.0f;  ///< degrees, see PlacedShape2D
  Vec2 velocity{};     ///< units per second, applied by Step
};

struct Collider2DDef {
  bool circle = true;
  Vec2 offset{};        ///< from the carrier, in its turned frame
  float radius = 0.5f;  ///< circle
  Vec2 size{1, 1};      ///< box, full extents
  float angle = 0.0f;   ///< box, relative to the carrier, degrees
  bool isTrigger = false;
  std::uint64_t userData = 0;
};

/// A pair that started overlapping in the last step; at least one of the two is a trigger.
struct Trigger2DEvent {
  Collider2DId a;  ///< the smaller id
  Collider2DId b;
};

class World2D {
 public:
  World2D();
  Body2DId CreateBody(const Body2DDef& def);
  /// Removes the body and the colliders it carries.
  void DestroyBody(Body2DId body);
  bool IsValid(Body2DId body) const;
  Vec2 GetPosition(Body2DId body) const;
  /// Moves the body (its object moved); the move counts as an entry if it lands in a trigger.
  void SetPose(Body2DId body, Vec2 position, float angle);
  Vec2 GetVelocity(Body2DId body) const;
  void SetVelocity(Body2DId body, Vec2 velocity);

  Collider2DId CreateCollider(Body2DId body, const Collider2DDef& def);
  /// A collider that stays where it is put; it meets only colliders carried by bodies.
  Collider2DId CreateStaticCollider(Vec2 position, float angle, const Collider2DDef& def);
  void DestroyCollider(Collider2DId collider);
  bool IsValid(Collider2DId collider) const;
  void SetStaticPose(Collider2DId collider, Vec2 position, float angle);
  bool IsTrigger(Collider2DId collider) const;
  std::uint64_t GetUserData(Collider2DId collider) const;
  Body2DId GetBody(Collider2DId collider) const;

  /// Moves bodies by their velocity, then finds the pairs that began to overlap.
  void Step(float dt);
  const std::vector<Trigger2DEvent>& Events() const { return events_; }

 private:
  struct Body {
    std::uint32_t generation = 0;
    bool alive = false;
    Vec2 position{}, velocity{};
    float angle = 0;
    std::vector<std::uint32_t> colliders;
  };
  struct Collider {
    std::uint32_t generation = 0;
    bool alive = false;
    int body = -1;
    Collider2DDef def;
    PlacedShape2D placed;  // where it is now
  };

  Collider2DId IdOf(std::uint32_t slot) const { return {slot, colliders_[slot].generation}; }
  std::uint32_t TakeColliderSlot();
  void Place(Collider& c, Vec2 carrier, float carrierAngle);
  const Collider* Find(Collider2DId id) const;
  Collider* Find(Collider2DId id);
  const Body* Find(Body2DId id) const;
  Body* Find(Body2DId id);

  std::vector<Body> bodies_;
  std::vector<Collider> colliders_;
  std::vector<std::uint32_t> freeBodies_, freeColliders_;
  ContactTracker tracker_;
  std::vector<PairKey> begun_;
  std::vector<Trigger2DEvent> events_;
};

}  // namespace engine::physics
