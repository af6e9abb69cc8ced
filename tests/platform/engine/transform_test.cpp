/*
 * Checks the engine's vector and quaternion helpers and the transforms built on them. The Math
 * tests call plain functions with fixed numbers and need no engine. The Transforms tests create
 * game objects through the fixture's engine, link them into parent chains and compare world poses,
 * path lookups and change stamps with values worked out by hand. Positions and directions go
 * through ExpectNear, since composed rotations leave small float errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "recorder.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure shows which component is off. The tolerance is absolute, not
// scaled to the size of the values.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerRoundTripsThroughQuaternions) {
  struct Case {
    Vec3 e;
  };
  for (Case c : {Case{{0, 0, 0}}, Case{{30, 0, 0}}, Case{{0, 90, 0}}, Case{{0, 0, 45}},
                 Case{{10, 200, 30}}, Case{{350, 10, 5}}}) {
    // Several Euler triples can describe one rotation (350 and -10 degrees are the same pitch), so
    // the angles that come back are not compared directly. Both triples become quaternions again
    // and the angle between those must be almost zero.
    Vec3 back = Quat::Euler(c.e).EulerAngles();
    Quat q1 = Quat::Euler(c.e), q2 = Quat::Euler(back);
    EXPECT_LT(Quat::Angle(q1, q2), 0.1f) << c.e.x << "," << c.e.y << "," << c.e.z;
  }
}

TEST(Math, YawTurnsForwardTowardsRight) {
  // Forward is +z and right is +x: a yaw of 90 degrees carries (0,0,1) to (1,0,0).
  ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
  ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), {0, -1, 0});  // pitch down
}

TEST(Math, LookRotationPointsForwardAlongDirection) {
  // The last two directions are vertical, where a vertical up vector gives no sideways axis, so
  // only the forward axis is compared and not the roll. {1, 2, 3} is not of unit length, hence the
  // Normalized() on the expected side.
  for (Vec3 d : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{1, 2, 3}, Vec3{0, 1, 0}, Vec3{0, -1, 0}}) {
    ExpectNear(Quat::LookRotation(d) * Vec3::Forward(), d.Normalized());
  }
}

TEST(Math, PingPongAndDeltaAngle) {
  EXPECT_FLOAT_EQ(PingPong(0.5f, 1), 0.5f);
  // 1.5 is 0.5 past the length of 1 and runs back to 0.5; 2.25 is 0.25 into the second round trip.
  EXPECT_FLOAT_EQ(PingPong(1.5f, 1), 0.5f);
  EXPECT_FLOAT_EQ(PingPong(2.25f, 1), 0.25f);
  // The result is the shorter signed turn: from 350 to 10 it crosses the wrap and gives +20, not
  // -340.
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
}

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
  float v = 0, x = 0;
  for (int i = 0; i < 600; ++i) {
    // v carries the speed from one call to the next, so it must live outside the loop. 600 steps
    // of 1/60 make 10 seconds, many times the smoothing time of 0.3.
    x = SmoothDamp(x, 10, v, 0.3f, 1.0f / 60);
    ASSERT_LE(x, 10.0f);
  }
  EXPECT_NEAR(x, 10, 1e-3);
}

TEST(Math, VectorSlerpTurnsDirectionAndBlendsLength) {
  // Length and direction blend separately: lengths 10 and 20 meet at 15, and halfway between the x
  // and z axes both components are equal, about 10.6 each.
  Vec3 mid = Slerp(Vec3{10, 0, 0}, Vec3{0, 0, 20}, 0.5f);
  EXPECT_NEAR(mid.Length(), 15, 1e-3);
  EXPECT_NEAR(mid.x, mid.z, 1e-3);
}

TEST(Math, RepeatedVectorSlerpClosesOnANearlyParallelTarget) {
  // Steps of 5% towards a target a few degrees away: the small angles must not round to zero.
  const Vec3 target{5, 1, 5};
  Vec3 p{0.2f, 1, 0.3f};
  // Each step should close 5% of the gap, and 0.95 to the power of 1000 is about 5e-23, so a
  // distance still measurable here means the steps stalled.
  for (int i = 0; i < 1000; ++i) p = Slerp(p, target, 0.05f);
  EXPECT_LT(Distance(p, target), 1e-4f);
}

using Transforms = enginetest::EngineTest;

TEST_F(Transforms, WorldPoseComposesParentChain) {
  GameObject* p = eng->CreateGameObject("p");
  GameObject* c = eng->CreateGameObject("c");
  p->transform()->localPosition = {10, 0, 0};
  p->transform()->localRotation = Quat::Euler(0, 90, 0);
  p->transform()->localScale = {2, 2, 2};
  c->transform()->SetParent(p->transform(), false);
  c->transform()->localPosition = {0, 0, 1};
  // The child's offset is scaled, then turned, then moved: (0,0,1) becomes (0,0,2), the yaw makes
  // it (2,0,0), and the parent's position gives (12,0,0).
  ExpectNear(c->transform()->position(), {12, 0, 0});
  ExpectNear(c->transform()->forward(), Vec3::Right());
  // The inverse undoes those steps in reverse order: subtract the position, turn back, divide by
  // the scale.
  ExpectNear(p->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST_F(Transforms, SetParentKeepsWorldPoseWhenAsked) {
  GameObject* p = eng->CreateGameObject("p");
  GameObject* c = eng->CreateGameObject("c");
  p->transform()->localPosition = {5, 1, 0};
  p->transform()->localRotation = Quat::Euler(0, 45, 0);
  c->transform()->localPosition = {1, 2, 3};
  // With true the local pose is recomputed against the moved and turned parent, so the world
  // position stays (1,2,3).
  c->transform()->SetParent(p->transform(), true);
  ExpectNear(c->transform()->position(), {1, 2, 3});
  c->transform()->SetParent(nullptr, false);
  EXPECT_EQ(p->transform()->childCount(), 0);
}

// The change stamp stands still while nothing in the chain changes and grows with any change of
// the world pose: a field written directly, a setter, a parent's change, a new parent.
TEST_F(Transforms, ChangeStampGrowsWithEveryChangeOfTheChainAndOnlyThen) {
  Transform* grand = eng->CreateGameObject("grand")->transform();
  Transform* parent = eng->CreateGameObject("parent")->transform();
  Transform* t = eng->CreateGameObject("t")->transform();
  Transform* other = eng->CreateGameObject("other")->transform();
  parent->SetParent(grand, false);
  t->SetParent(parent, false);
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The cases run in order on the same objects and build on each other: "the new parent moved"
  // only affects t because the case before it put t under other.
  const Case cases[] = {
      {"own field", [&] { t->localPosition.x += 1; }},
      {"own rotation by setter",
       [&] {
         t->Rotate({0, 10, 0});
       }},
      {"own scale",
       [&] {
         t->localScale = {2, 2, 2};
       }},
      {"parent field", [&] { parent->localPosition.y -= 1; }},
      {"grandparent rotation", [&] { grand->localRotation = Quat::Euler(0, 0, 30); }},
      {"new parent", [&] { t->SetParent(other, false); }},
      {"the new parent moved",
       [&] {
         other->SetPosition({5, 5, 5});
       }},
  };
  uint64_t last = t->changeStamp();
  EXPECT_EQ(t->changeStamp(), last) << "nothing changed";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const uint64_t now = t->changeStamp();
    // Only growth is required, not a step of one, as a single change may raise the stamp by more.
    EXPECT_GT(now, last);
    EXPECT_EQ(t->changeStamp(), now) << "asked again without a change";
    last = now;
  }
  grand->localPosition = {9, 9, 9};  // no longer above t
  EXPECT_EQ(t->changeStamp(), last);
}

TEST_F(Transforms, FindByPathAndNoCycles) {
  GameObject* a = eng->CreateGameObject("a");
  GameObject* b = eng->CreateGameObject("b");
  GameObject* c = eng->CreateGameObject("c");
  b->transform()->SetParent(a->transform());
  c->transform()->SetParent(b->transform());
  // A path starts at the children of the transform asked. c is a grandchild of a, so its bare name
  // finds nothing.
  EXPECT_EQ(a->transform()->Find("b/c"), c->transform());
  EXPECT_EQ(a->transform()->Find("c"), nullptr);
  a->transform()->SetParent(c->transform());  // refused: would loop
  EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST_F(Transforms, RotateAndLookAt) {
  GameObject* a = eng->CreateGameObject("a");
  a->transform()->Rotate({0, 90, 0});
  ExpectNear(a->transform()->forward(), Vec3::Right());
  a->transform()->LookAt(Vec3{0, 0, -5});
  ExpectNear(a->transform()->forward(), {0, 0, -1});
  // With no rotation the local and world axes agree, so the move ends at +2 on z in either space.
  a->transform()->localRotation = Quat::Identity();
  a->transform()->Translate({0, 0, 2});
  ExpectNear(a->transform()->position(), {0, 0, 2});
}

}  // namespace
