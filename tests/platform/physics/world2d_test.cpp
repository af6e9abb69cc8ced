/*
 * Steps a flat world of bodies, static colliders and triggers and checks which trigger entries it
 * reports. A test creates colliders with a number in userData, steps the world, and matches the
 * reported pairs by those numbers or by collider id. Events are read right after a step because
 * they belong to that step alone; an entry appears when an overlap starts, not while it lasts.
 */
#include "platform/physics/world2d.h"

#include <gtest/gtest.h>

namespace engine::physics {
namespace {

Collider2DDef CircleDef(float r, bool trigger, std::uint64_t tag) {
  Collider2DDef d;
  d.circle = true;
  d.radius = r;
  d.isTrigger = trigger;
  d.userData = tag;
  return d;
}

Collider2DDef BoxDef(Vec2 size, bool trigger, std::uint64_t tag) {
  Collider2DDef d;
  d.circle = false;
  d.size = size;
  d.isTrigger = trigger;
  d.userData = tag;
  return d;
}

// Tags of the trigger in every event of a run of `steps` steps.
std::vector<std::uint64_t> Entries(World2D& w, int steps) {
  std::vector<std::uint64_t> out;
  for (int i = 0; i < steps; ++i) {
    w.Step(0.02f);
    for (const Trigger2DEvent& e : w.Events()) {
      std::uint64_t ta = w.GetUserData(e.a), tb = w.GetUserData(e.b);
      // The trigger may stand on either side of the pair, so its tag is picked by asking.
      out.push_back(w.IsTrigger(e.a) ? ta : tb);
    }
  }
  return out;
}

TEST(World2DTest, BodyDrivingThroughARowOfCoinsEntersEachOnce) {
  World2D w;
  for (int i = 0; i < 3; ++i) {
    w.CreateStaticCollider({5.0f + 5.0f * i, 0}, 0, CircleDef(0.5f, true, 10 + i));
  }
  w.CreateStaticCollider({0, 3}, 0, CircleDef(0.5f, true, 99));  // off the path
  Body2DDef car;
  car.velocity = {10, 0};
  Body2DId body = w.CreateBody(car);
  w.CreateCollider(body, BoxDef({2, 1}, false, 1));
  // 250 steps of 0.02 s at 10 units per second cover 50 units, well past the last coin at 15; the
  // tags come in the order of travel.
  EXPECT_EQ(Entries(w, 250), (std::vector<std::uint64_t>{10, 11, 12}));
}

TEST(World2DTest, LeavingAndEnteringAgainCountsAgain) {
  World2D w;
  w.CreateStaticCollider({0, 0}, 0, BoxDef({2, 2}, true, 10));
  Body2DId body = w.CreateBody({});
  w.CreateCollider(body, CircleDef(0.25f, false, 1));
  // In, stay, out, in again by teleports (an object moved by its transform).
  std::vector<std::uint64_t> seen;
  for (Vec2 at : {Vec2{0, 0}, Vec2{0.5f, 0}, Vec2{5, 0}, Vec2{-0.5f, 0.5f}, Vec2{-0.6f, 0.5f}}) {
    w.SetPose(body, at, 0);
    // One step per teleport, so the world sees the gap at {5, 0} between the two visits.
    auto e = Entries(w, 1);
    seen.insert(seen.end(), e.begin(), e.end());
  }
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{10, 10}));
}

TEST(World2DTest, EachCarriedColliderEntersOnItsOwn) {
  World2D w;
  Collider2DId coin = w.CreateStaticCollider({3, 0}, 0, CircleDef(0.5f, true, 10));
  Body2DDef def;
  def.velocity = {5, 0};
  Body2DId body = w.CreateBody(def);
  Collider2DId player = w.CreateCollider(body, CircleDef(0.5f, false, 1));
  Collider2DDef wing = CircleDef(0.3f, false, 2);
  // At this height the wing still reaches the coin: 0.6 is less than 0.5 + 0.3.
  wing.offset = {0, 0.6f};
  Collider2DId wingId = w.CreateCollider(body, wing);
  int withPlayer = 0, withWing = 0;
  for (int i = 0; i < 100; ++i) {
    w.Step(0.02f);
    for (const Trigger2DEvent& e : w.Events()) {
      EXPECT_TRUE(e.a == coin || e.b == coin);
      withPlayer += (e.a == player || e.b == player);
      withWing += (e.a == wingId || e.b == wingId);
    }
  }
  EXPECT_EQ(withPlayer, 1);
  EXPECT_EQ(withWing, 1);
}

TEST(World2DTest, PairsWithoutTriggerOrWithoutBodyNeverEnter) {
  World2D w;
  w.CreateStaticCollider({0, 0}, 0, CircleDef(0.5f, true, 10));
  w.CreateStaticCollider({0.5f, 0}, 0, CircleDef(1, false, 11));  // static with static
  Body2DId a = w.CreateBody({});
  w.CreateCollider(a, CircleDef(1, false, 1));
  Body2DDef far;
  far.position = {20, 0};
  Body2DId b = w.CreateBody(far);
  w.CreateCollider(b, CircleDef(1, false, 2));
  // 1.8 from the other body's circle is within 1 + 1, but from the trigger it is beyond 0.5 + 1,
  // so only the solids overlap.
  w.SetPose(b, {-1.8f, 0}, 0);  // a solid meets a solid: nothing
  EXPECT_EQ(Entries(w, 3), (std::vector<std::uint64_t>{10}));
}

TEST(World2DTest, TurnedCarrierTurnsItsOffsets) {
  World2D w;
  w.CreateStaticCollider({0, 2}, 0, CircleDef(0.3f, true, 10));
  Body2DId body = w.CreateBody({});
  Collider2DDef nose = CircleDef(0.3f, false, 1);
  nose.offset = {2, 0};
  w.CreateCollider(body, nose);
  // The nose sits at {2, 0}, about 2.8 from the coin at {0, 2}, where overlap needs less than 0.6.
  EXPECT_TRUE(Entries(w, 1).empty());
  w.SetPose(body, {0, 0}, 90);  // the nose now points along +y
  EXPECT_EQ(Entries(w, 1), (std::vector<std::uint64_t>{10}));
}

TEST(World2DTest, DestroyedBodyTakesItsCollidersAndZeroStepDoesNothing) {
  World2D w;
  w.CreateStaticCollider({0, 0}, 0, CircleDef(1, true, 10));
  Body2DId body = w.CreateBody({});
  Collider2DId c = w.CreateCollider(body, CircleDef(1, false, 1));
  // The circles already overlap, so a step of real length would report an entry.
  w.Step(0.0f);
  EXPECT_TRUE(w.Events().empty());
  w.DestroyBody(body);
  EXPECT_FALSE(w.IsValid(c));
  EXPECT_TRUE(Entries(w, 2).empty());
}

}  // namespace
}  // namespace engine::physics
