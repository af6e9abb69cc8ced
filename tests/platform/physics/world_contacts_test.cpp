/*
 * Builds small worlds, steps them at a fixed 0.02 s and checks which pairs of colliders report the
 * start of a contact, in which order and how often. In the table-driven scenes each collider
 * carries a number as user data; RunSteps turns the events of each step into pairs of these
 * numbers, and the whole list is compared with the expected one. The later tests read the events
 * directly, for contact geometry, for colliders replaced between steps and for allocations.
 * Contacts() must be read after each Step, since a later step replaces its events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/world.h"
#include "tests/support/alloc_counter.h"
#include "world_fixture.h"

namespace engine::physics {
namespace {

using namespace testing;

// Every event of a run, as the pair of user-data tags of the two colliders.
struct Recorded {
  // The smaller tag comes first whatever the order of the ids, so expected lists must be written
  // that way too: {2, 10}, not {10, 2}.
  std::uint64_t a, b;
  bool trigger;
  bool operator==(const Recorded&) const = default;
};

std::vector<Recorded> RunSteps(World& w, float seconds,
                               const std::function<void(int)>& perStep = {}) {
  std::vector<Recorded> out;
  // Adding 0.5 before the cast rounds to the nearest step count: 3 s gives 150 steps even if the
  // float quotient comes out just under 150.
  for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) {
    // Runs before the step, so a change made here already acts in step i.
    if (perStep) perStep(i);
    w.Step(0.02f);
    for (const ContactEvent& e : w.Contacts()) {
      std::uint64_t ua = w.GetUserData(e.a), ub = w.GetUserData(e.b);
      out.push_back({std::min(ua, ub), std::max(ua, ub), e.trigger});
    }
  }
  return out;
}

ColliderDef Tagged(ColliderDef d, std::uint64_t tag) {
  d.userData = tag;
  return d;
}

struct ContactCase {
  std::string name;
  std::function<void(World&)> build;
  std::vector<Recorded> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the scene's name for a case.
void PrintTo(const ContactCase& c, std::ostream* os) {
  *os << c.name;
}

class WorldContactCases : public ::testing::TestWithParam<ContactCase> {};

TEST_P(WorldContactCases, EventsAsExpected) {
  World w;
  GetParam().build(w);
  // The comparison covers order and number: a pair reported again in a later step while still
  // touching would add an entry and fail the scene.
  EXPECT_EQ(RunSteps(w, 3.0f), GetParam().expected);
}

// Tags: 1 ground, 2..9 moving things, 10.. triggers.
INSTANTIATE_TEST_SUITE_P(
    Scenes, WorldContactCases,
    ::testing::Values(
        ContactCase{"BoxRestingOnGroundBeginsOnce",
                    [](World& w) {
                      w.CreateStaticCollider({{0, -0.5f, 0}}, Tagged(Box({40, 1, 40}), 1));
                      w.CreateCollider(AddBody(w, {0, 2, 0}), Tagged(Box({1, 1, 1}), 2));
                    },
                    {{1, 2, false}}},
        ContactCase{"BallFallsThroughStaticTriggerOntoGround",
                    [](World& w) {
                      w.CreateStaticCollider({{0, -0.5f, 0}}, Tagged(Box({40, 1, 40}), 1));
                      // The trigger fills y 2.5 to 3.5 and the ball's underside starts at 5.5, so
                      // it must be entered before the ground at 0 is reached.
                      w.CreateStaticCollider({{0, 3, 0}}, Tagged(Box({2, 1, 2}, true), 10));
                      w.CreateCollider(AddBody(w, {0, 6, 0}), Tagged(Ball(0.5f), 2));
                    },
                    {{2, 10, true}, {1, 2, false}}},
        ContactCase{"OnlyTheTouchingPartOfACompoundBody",
                    [](World& w) {
                      w.CreateStaticCollider({{0, -0.5f, 0}}, Tagged(Box({40, 1, 40}), 1));
                      BodyId b = AddBody(w, {0, 1, 0});
                      w.CreateCollider(b, Tagged(Box({1, 1, 1}), 2));
                      ColliderDef top = Tagged(Ball(0.3f), 3);
                      // With the box at rest the body is at y = 0.5, which puts the ball's centre
                      // at 2.0 and its underside at 1.7, clear of the ground.
                      top.center = {0, 1.5f, 0};
                      w.CreateCollider(b, top);
                    },
                    {{1, 2, false}}},
        ContactCase{"BodyNeverTouchesItsOwnTrigger",
                    [](World& w) {
                      BodyId b = AddBody(w, {0, 5, 0});
                      w.CreateCollider(b, Tagged(Box({1, 1, 1}), 2));
                      // The trigger encloses the solid box from the start, so an overlap is there
                      // in every step; sharing a body is what keeps it silent.
                      w.CreateCollider(b, Tagged(Box({3, 3, 3}, true), 10));
                    },
                    {}},
        ContactCase{"TriggerCarriedByABodyEntersStaticSolid",
                    [](World& w) {
                      w.CreateStaticCollider({{0, -0.5f, 0}}, Tagged(Box({40, 1, 40}), 1));
                      BodyId b = AddBody(w, {0, 3, 0});
                      w.CreateCollider(b, Tagged(Box({1, 1, 1}), 2));
                      ColliderDef skirt = Tagged(Box({1.2f, 0.4f, 1.2f}, true), 10);
                      // The skirt reaches 0.8 below the body's origin and the box only 0.5, so the
                      // trigger event comes before the solid one.
                      skirt.center = {0, -0.6f, 0};
                      w.CreateCollider(b, skirt);
                    },
                    {{1, 10, true}, {1, 2, false}}},
        ContactCase{"KinematicMeetsStaticTriggerButNotStaticSolid",
                    [](World& w) {
                      w.CreateStaticCollider({{0, 0, 0}}, Tagged(Box({2, 2, 2}), 1));
                      w.CreateStaticCollider({{0, 0, 0}}, Tagged(Box({3, 3, 3}, true), 10));
                      BodyDef def;
                      // The kinematic box overlaps both static colliders at once, yet only the
                      // trigger pair may give an event.
                      def.kinematic = true;
                      w.CreateCollider(w.CreateBody(def), Tagged(Box({1, 1, 1}), 2));
                    },
                    {{2, 10, true}}}),
    [](const auto& info) { return info.param.name; });

TEST(WorldContactTest, PairThatSeparatesAndTouchesAgainBeginsAgain) {
  World w;
  w.CreateStaticCollider({{0, -0.5f, 0}}, Tagged(Box({40, 1, 40}), 1));
  BodyId b = AddBody(w, {0, 0.5f, 0});
  w.CreateCollider(b, Tagged(Box({1, 1, 1}), 2));
  // Thrown up at 1 s: leaves the ground, lands again.
  auto events = RunSteps(w, 4.0f, [&](int step) {
    // Step 50 starts at 50 * 0.02 = 1 s, which leaves 150 of the 200 steps for the flight and the
    // landing.
    if (step == 50) w.SetVelocity(b, {0, 5, 0});
  });
  EXPECT_EQ(events, (std::vector<Recorded>{{1, 2, false}, {1, 2, false}}));
}

TEST(WorldContactTest, EventCarriesOrderedIdsNormalAndImpactSpeed) {
  World w;
  ColliderId ground = AddGround(w);
  BodyId b = AddBody(w, {0, 0.6f, 0});
  ColliderId box = w.CreateCollider(b, Box({1, 1, 1}));
  w.SetVelocity(b, {0, -8, 0});
  // The box's underside starts 0.1 above the ground and moves about 0.16 a step. Stopping at the
  // first event matters, because one more step would clear it.
  for (int i = 0; i < 5 && w.Contacts().empty(); ++i) w.Step(0.02f);
  ASSERT_EQ(w.Contacts().size(), 1u);
  const ContactEvent& e = w.Contacts()[0];
  EXPECT_EQ(e.a, std::min(ground, box));
  EXPECT_EQ(e.b, std::max(ground, box));
  // Normal from b to a: the box (created later, so b) lies above the ground.
  EXPECT_NEAR(e.normal.y, e.a == ground ? -1.0f : 1.0f, 1e-3f);
  EXPECT_NEAR(e.relativeSpeed, 8.0f, 0.5f);
  EXPECT_NEAR(e.point.y, 0.0f, 0.1f);
}

TEST(WorldContactTest, DestroyedColliderStopsTouchingAndANewOneBegins) {
  World w;
  AddGround(w);
  BodyId b = AddBody(w, {0, 0.5f, 0});
  ColliderId first = w.CreateCollider(b, Box({1, 1, 1}));
  StepFor(w, 0.5f);
  EXPECT_EQ(w.TouchingPairCount(), 1u);
  // No step runs between the removal and the replacement at the same place, so the new collider
  // must not inherit the old one's touching pair.
  w.DestroyCollider(first);
  EXPECT_FALSE(w.IsValid(first));
  ColliderId second = w.CreateCollider(b, Box({1, 1, 1}));
  EXPECT_NE(first, second);
  w.Step(0.02f);
  ASSERT_EQ(w.Contacts().size(), 1u);
  EXPECT_TRUE(w.Contacts()[0].a == second || w.Contacts()[0].b == second);
}

// A car on its wheels touches nothing until it meets the pickups: the first touches, many in
// one step, find room already made for their pairs and events.
TEST(WorldContactTest, ManyFirstTouchesInOneStepAllocateNothing) {
  World w;
  w.CreateStaticCollider({{0, 0, 0}}, Tagged(Box({40, 1, 40}, true), 10));
  constexpr int kBalls = 30;
  // A grid of 6 by 5 with a spacing of 2: balls of radius 0.4 stay 1.2 apart and can't add pairs
  // among themselves.
  for (int i = 0; i < kBalls; ++i)
    w.CreateCollider(
        AddBody(w, {static_cast<float>(i % 6) * 2 - 5, 3, static_cast<float>(i / 6) * 2 - 5}),
        Tagged(Ball(0.4f), 2 + static_cast<std::uint64_t>(i)));
  // This step lies outside the count, so what the world allocates on first meeting the new
  // colliders isn't charged to the first touches.
  w.Step(0.02f);  // falling, still above the trigger
  ASSERT_TRUE(w.Contacts().empty());
  size_t begunAtOnce = 0;
  const long allocations = vhtest::CountAllocations([&] {
    for (int i = 0; i < 50 && begunAtOnce == 0; ++i) {
      w.Step(0.02f);
      begunAtOnce = w.Contacts().size();
    }
  });
  EXPECT_EQ(begunAtOnce, static_cast<size_t>(kBalls)) << "the balls fall side by side";
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace engine::physics
