// The tween family: the step arithmetic, the arrival rules, the target swap, the cycle count,
// the axis mask, the follow from the first frame, the interval schedule and the time scale.
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "presentation/tween_movement.h"
#include "presentation_world.h"

namespace prestest {
namespace {

using engine::Vec3;

// Frame 1 runs Start, which schedules "StartMovement" for the same frame; steps begin in frame 2.
TEST(Tween, StepsFivePercentOfTheRemainingWayPerFrame) {
  World w;
  auto* tm = w.Make("Coin", {0, 0, 0})->AddComponent<game::TweenMovement>();
  tm->targetPos = {100, 0, 0};
  w.Frames(1);
  EXPECT_TRUE(tm->enableMovement);
  EXPECT_FLOAT_EQ(tm->transform()->position().x, 0);
  w.Frames(1);
  EXPECT_FLOAT_EQ(tm->transform()->position().x, 5);
  w.Frames(1);
  EXPECT_FLOAT_EQ(tm->transform()->position().x, 9.75f);
}

TEST(Tween, ReachPointStopsOnExactArrivalInTheZZeroPlane) {
  World w;
  auto* tm = w.Make("Coin", {0, 0, 0})->AddComponent<game::TweenMovement>();
  tm->targetPos = {1, 2, 0};
  w.Frames(1000);
  EXPECT_FALSE(tm->enableMovement);
  EXPECT_TRUE(Near(tm->transform()->position(), {1, 2, 0}, 1e-5f));
}

TEST(Tween, ATargetOffTheZZeroPlaneIsNeverReached) {
  World w;
  auto* tm = w.Make("Sign", {0, 50, 10})->AddComponent<game::TweenMovement>();
  tm->targetPos = {100, 0, 0};
  w.Frames(2);
  EXPECT_TRUE(Near(tm->transform()->position(), {5, 50, 0}));
  EXPECT_TRUE(Near(tm->targetPos, {100, 50, 10}));
  w.Frames(1000);
  EXPECT_TRUE(tm->enableMovement);
  EXPECT_TRUE(Near(tm->transform()->position(), {100, 50, 0}, 1e-3f));
}

// A tweened obstacle writes its position every frame; the physics push, which skips colliders
// whose transforms did not change, must still carry its collider along.
TEST(Tween, ATweenedObstacleTakesItsColliderAlong) {
  World w;
  engine::GameObject* sign = w.Make("Sign", {0, 0, 0});
  auto* box = sign->AddComponent<engine::BoxCollider>();
  box->size = {1, 1, 1};
  auto* tm = sign->AddComponent<game::TweenMovement>();
  tm->targetPos = {10, 0, 0};
  engine::physics::World& physics = engine::PhysicsSystem::Of(w.engine()).world();
  // A fixed step comes every frame or two and pushes the poses of when it ran, before this
  // frame's tween step: the collider holds where the sign stood at the start of this frame or
  // of the one before.
  w.Frames(2);  // the collider exists from the first fixed step on
  engine::Vec3 before = sign->transform()->position(), earlier = before;
  for (int frame = 0; frame < 60; ++frame) {
    earlier = before;
    before = sign->transform()->position();
    w.Frames(1);
    const engine::Vec3 held = physics.GetColliderPose(box->colliderId()).position;
    EXPECT_TRUE(Near(held, before, 1e-4f) || Near(held, earlier, 1e-4f)) << "frame " << frame;
  }
  EXPECT_GT(sign->transform()->position().x, 5) << "it did move";
}

TEST(Tween, LoopTurnsAtTheFarPointOneFrameLaterThanAtTheStart) {
  World w;
  auto* tm = w.Make("Shuttle")->AddComponent<game::TweenMovement>();
  tm->state = game::TweenMovement::State::LOOP;
  tm->targetPos = {1, 0, 0};
  tm->speed = 0.5f;
  w.Frames(1);
  // For each end: the number of frames the object spent within 0.1 of it before turning.
  std::vector<int> dwell;
  int near = 0;
  float lastTarget = tm->targetPos.x;
  for (int f = 0; f < 200; ++f) {
    w.Frames(1);
    if (engine::Distance(tm->transform()->position(), {lastTarget, 0, 0}) < 0.1f) ++near;
    if (tm->targetPos.x != lastTarget) {
      dwell.push_back(near);
      near = 0;
      lastTarget = tm->targetPos.x;
    }
  }
  ASSERT_GE(dwell.size(), 6u);  // it keeps shuttling
  EXPECT_EQ(dwell[0], 2);       // far point: the first swap kept the target
  for (size_t i = 1; i < dwell.size(); ++i) EXPECT_EQ(dwell[i], 1) << "turn " << i;
}

struct CycleCase {
  int cycle;
  bool endsAtFar;
};

void PrintTo(const CycleCase& c, std::ostream* os) {
  *os << "cycle " << c.cycle;
}

class InspectorCycles : public ::testing::TestWithParam<CycleCase> {};

TEST_P(InspectorCycles, StopsAfterItsSwapsAreUsedUp) {
  World w;
  auto* ib = w.Make("Panel", {1, 0, 0})->AddComponent<game::TweenMovementInspectorButton>();
  ib->enableInStart = true;
  ib->state = game::TweenMovementInspectorButton::State::LOOP;
  ib->targetPos = {0, 1, 0};
  ib->speed = 0.3f;
  ib->cycle = GetParam().cycle;
  w.Frames(400);
  EXPECT_FALSE(ib->enableMovement);
  Vec3 end = GetParam().endsAtFar ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  EXPECT_TRUE(Near(ib->transform()->position(), end, 0.1f));
  EXPECT_EQ(ib->curcycle, GetParam().cycle);
}

INSTANTIATE_TEST_SUITE_P(Tween, InspectorCycles,
                         ::testing::Values(CycleCase{0, true}, CycleCase{1, true},
                                           CycleCase{2, false}, CycleCase{3, true}));

TEST(Tween, InspectorStepsOnAnArcAboutTheWorldOrigin) {
  World w;
  auto* ib = w.Make("Panel", {1, 0, 0})->AddComponent<game::TweenMovementInspectorButton>();
  ib->enableInStart = true;
  ib->targetPos = {0, 1, 0};
  ib->speed = 0.5f;
  w.Frames(2);
  // Half of the 90 degree turn, length kept at 1 (a straight line would give length 0.71).
  EXPECT_TRUE(Near(ib->transform()->position(), {0.70711f, 0.70711f, 0}));
}

TEST(Tween, InspectorAxesWithTheirFlagOffKeepTheStartCoordinate) {
  World w;
  auto* ib = w.Make("Panel", {0, 1, 0})->AddComponent<game::TweenMovementInspectorButton>();
  ib->enableInStart = true;
  ib->setY = false;
  ib->targetPos = {5, 99, 5};
  w.Frames(1);
  EXPECT_EQ(ib->targetPos, Vec3(5, 1, 5));
  w.Frames(1000);
  EXPECT_TRUE(Near(ib->transform()->position(), {5, 1, 5}, 1e-4f));

  // Recording the present place touches only the flagged axes.
  ib->transform()->SetPosition({7, 8, 9});
  ib->targetPos = {0, 42, 0};
  ib->SetCurPosAsTargetPosition();
  EXPECT_EQ(ib->targetPos, Vec3(7, 42, 9));
}

TEST(Tween, ToTransformFollowsFromTheFirstFrameAndIgnoresAMissingTarget) {
  World w;
  engine::GameObject* car = w.Make("Car", {10, 0, 0});
  auto* follow = w.Make("Coin")->AddComponent<game::TweenMovementToTransform>();
  follow->enableInStart = false;
  follow->target = car->transform();
  w.Frames(1);
  EXPECT_TRUE(Near(follow->transform()->position(), {0.5f, 0, 0}));
  car->transform()->SetPosition({10, 0, 10});
  w.Frames(1);
  EXPECT_TRUE(Near(follow->transform()->position(), {0.975f, 0, 0.5f}));

  engine::Destroy(car);
  w.Frames(1);
  Vec3 at = follow->transform()->position();
  w.Frames(5);
  EXPECT_EQ(follow->transform()->position(), at);
  EXPECT_TRUE(w.Errors().empty());
}

TEST(Tween, IntervalsWaitGoOutWaitComeBackThenSwitchOff) {
  World w;
  auto* ti = w.Make("Gate", {0, 1, 0})->AddComponent<game::TweenMovementWithIntervals>();
  ti->enableInStart = true;
  ti->intervals = {1, 2};
  ti->targetPos = {0, 0, 2};
  ti->speed = 0.25f;
  const Vec3 start{0, 1, 0}, far{0, 1, 2};
  auto at = [&] { return ti->transform()->position(); };

  w.Seconds(0.95);
  EXPECT_EQ(at(), start);
  w.Seconds(0.6);  // 1.55 s: out and resting
  EXPECT_TRUE(Near(at(), far, 0.1f));
  EXPECT_FALSE(ti->enableMovement);
  w.Seconds(1.5);  // 3.05 s: still inside the two-second wait
  EXPECT_TRUE(Near(at(), far, 0.1f));
  w.Seconds(1.0);  // 4.05 s: back at the start, and done
  EXPECT_TRUE(Near(at(), start, 0.1f));
  EXPECT_FALSE(ti->enabled());

  // Switched on again it has no interval left and stays where it is.
  ti->set_enabled(true);
  Vec3 rest = at();
  w.Seconds(3);
  EXPECT_EQ(at(), rest);
  EXPECT_TRUE(w.Errors().empty());
}

TEST(Tween, IntervalsWithoutAnyEntryStayIdle) {
  World w;
  auto* ti = w.Make("Gate", {0, 1, 0})->AddComponent<game::TweenMovementWithIntervals>();
  ti->enableInStart = true;
  ti->targetPos = {0, 0, 2};
  w.Seconds(2);
  EXPECT_EQ(ti->transform()->position(), Vec3(0, 1, 0));
  EXPECT_FALSE(ti->runTime);
  EXPECT_EQ(w.Errors().size(), 1u);
}

TEST(Tween, AtTimeScaleZeroWaitsStandStillWhileARunningMoveGoesOn) {
  World w;
  auto* moving = w.Make("Moving")->AddComponent<game::TweenMovement>();
  moving->targetPos = {100, 0, 0};
  auto* delayed = w.Make("Delayed")->AddComponent<game::TweenMovement>();
  delayed->targetPos = {100, 0, 0};
  delayed->startDelay = 0.5f;
  auto* waiting = w.Make("Waiting", {0, 1, 0})->AddComponent<game::TweenMovementWithIntervals>();
  waiting->enableInStart = true;
  waiting->intervals = {0.5f};
  waiting->targetPos = {0, 0, 2};
  w.Frames(2);
  engine::Time::SetTimeScale(0);
  w.Seconds(2);
  EXPECT_GT(moving->transform()->position().x, 90);
  EXPECT_EQ(delayed->transform()->position().x, 0);
  EXPECT_EQ(waiting->transform()->position(), Vec3(0, 1, 0));
  engine::Time::SetTimeScale(1);
  w.Seconds(1);
  EXPECT_GT(delayed->transform()->position().x, 0);
  EXPECT_NE(waiting->transform()->position(), Vec3(0, 1, 0));
}

TEST(Tween, AWidgetGlidesInScreenPixelsByItsAnchoredPosition) {
  World w;
  engine::GameObject* ui =
      w.engine().CreateGameObject("Canvas", nullptr, std::make_unique<engine::RectTransform>());
  ui->AddComponent<engine::Canvas>();
  engine::GameObject* panel =
      w.engine().CreateGameObject("Panel", nullptr, std::make_unique<engine::RectTransform>());
  auto* rect = static_cast<engine::RectTransform*>(panel->transform());
  rect->SetParent(ui->transform(), false);
  rect->anchoredPosition = {0, -100};  // the pivot at (640, 260) of a 1280 x 720 screen
  auto* tm = panel->AddComponent<game::TweenMovement>();
  tm->targetPos = {100, 0, 0};
  w.Frames(1);
  EXPECT_EQ(tm->startPosition, Vec3(640, 260, 0));
  w.Frames(2);
  EXPECT_NEAR(rect->anchoredPosition.x, 9.75f, 1e-3);
  EXPECT_NEAR(rect->anchoredPosition.y, -100, 1e-3);
}

TEST(Tween, DelayedStartsAreScheduledByName) {
  World w;
  auto* tm = w.Make("Coin")->AddComponent<game::TweenMovement>();
  tm->targetPos = {100, 0, 0};  // far enough not to arrive while the test looks
  tm->enableInStart = false;
  tm->maxFixedDelay = 0.5f;
  tm->minRandDelay = 0.25f;
  tm->maxRandDelay = 0.25f;
  w.Frames(1);
  tm->StartMovementwithFixedDelay();
  EXPECT_TRUE(tm->IsInvoking("StartMovement"));
  w.Seconds(0.45);
  EXPECT_FALSE(tm->enableMovement);
  w.Seconds(0.1);
  EXPECT_TRUE(tm->enableMovement);

  tm->enableMovement = false;
  tm->StartMovementwithRandromDelay();
  w.Seconds(0.2);
  EXPECT_FALSE(tm->enableMovement);
  w.Seconds(0.1);
  EXPECT_TRUE(tm->enableMovement);
}

}  // namespace
}  // namespace prestest
