// The components that decide a run through contacts: the vehicle's trigger handler, pickups, the
// event instantiator and the parking barrier.
#include <gtest/gtest.h>

#include "level/collectable_handler.h"
#include "level/fail_reason.h"
#include "level/on_trigger_event_instantiator.h"
#include "level/parking.h"
#include "level/vehicle_trigger_handler.h"
#include "level_world.h"
#include "platform/engine/resources.h"
#include "platform/physics/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision.h"
#include "presentation/size_and_shake.h"
#include "presentation/tween_movement.h"

namespace leveltest {
namespace {

/// The presentation components a coin may carry, held still: only their enabled flag matters.
class FixtureSizeAnimation : public game::SizeAnimation {
  VH_COMPONENT(FixtureSizeAnimation)
 public:
  // With the inherited behaviour replaced by empty methods, changes to the coin's position and
  // scale in these tests come from the pickup alone.
  void OnEnable() override {}
  void Update() override {}
};
class FixtureTween : public game::TweenMovementToTransform {
  VH_COMPONENT(FixtureTween)
 public:
  void Start() override {}
  void Update() override {}
};

class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Registry::Get().Component<FixtureSizeAnimation, engine::Behaviour>();
    engine::Registry::Get().Component<FixtureTween, engine::Behaviour>();
    w.Play(0);
    w.Frames(1);
    ASSERT_NE(w.run()->PlayerObject(), nullptr);
    handler = w.run()->PlayerObject()->GetComponent<game::VehicleTriggerHandler>();
    // Drops what loading and set-up logged, so that Errors covers just the actions of the test
    // itself.
    w.ClearLog();
  }
  engine::GameObject* Object(const std::string& name, const std::string& tag = "Untagged") {
    engine::GameObject* go = w.eng().CreateGameObject(name);
    go->tag = tag;
    return go;
  }
  // Hands the contact to the vehicle's handler without physics. The struck object is the one in
  // the collision, so its tag and name decide the outcome.
  void Collide(engine::Collider* other) {
    engine::Collision c;
    c.collider = other;
    c.gameObject = other->gameObject();
    c.transform = other->transform();
    handler->OnCollisionEnter(c);
  }
  // Makes a new object for each call, so two entries with the same tag still come from two
  // different colliders.
  engine::Collider2D* Wheel(const std::string& tag) {
    engine::GameObject* go = Object("Probe", tag);
    return go->AddComponent<engine::CircleCollider2D>();
  }

  LevelWorld w;
  game::VehicleTriggerHandler* handler = nullptr;
};

struct TagCase {
  const char* name;
  bool trigger;  // entered as a trigger, else a collision
  const char* tag;
  bool completed, failed;
};

void PrintTo(const TagCase& c, std::ostream* os) {
  *os << c.name;
}

class Tags : public TriggerTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(Tags, OnlyTheExactTagOfTheRightContactCounts) {
  const TagCase& c = GetParam();
  engine::GameObject* other = Object("Other", c.tag);
  auto* box = other->AddComponent<engine::BoxCollider>();
  box->isTrigger = c.trigger;
  // The flag on the collider does not choose the callback here, since no physics step delivers the
  // contact; the branch calls the matching one by hand.
  if (c.trigger)
    handler->OnTriggerEnter(box);
  else
    Collide(box);
  EXPECT_EQ(w.run()->levelCompleted, c.completed);
  EXPECT_EQ(w.run()->levelFailed, c.failed);
}

// Tags are compared with their exact case and count for one kind of contact each: "finish"
// completes the run only as a trigger, and "Obstacle" fails it only as a collision.
INSTANTIATE_TEST_SUITE_P(
    Contacts, Tags,
    ::testing::Values(TagCase{"TriggerFinish", true, "finish", true, false},
                      TagCase{"TriggerCapitalFinish", true, "Finish", false, false},
                      TagCase{"TriggerObstacle", true, "Obstacle", false, false},
                      TagCase{"CollisionObstacle", false, "Obstacle", false, true},
                      TagCase{"CollisionLowerObstacle", false, "obstacle", false, false},
                      TagCase{"CollisionFinish", false, "finish", false, false},
                      TagCase{"CollisionUntagged", false, "Untagged", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, StruckMovingObstacleFreezesWhereItIsAlsoAfterCompletion) {
  auto tpl = engine::Resources::Current().Load<engine::Template>("Fixtures/MovingCone");
  engine::GameObject* rig = engine::Instantiate(tpl);
  engine::Transform* cone = rig->transform()->Find("Cone");
  w.Seconds(0.5);
  // Checked first because a cone that never moved would pass the frozen check below for the wrong
  // reason.
  EXPECT_GT(cone->localPosition.x, 1.0f);  // it moves

  // Completing first separates the two effects of a hit: the run can no longer fail, yet the
  // struck obstacle must still stop.
  w.run()->LevelCompleteHandling();
  // The cone has no OnHitEffect: the hit still stops its animator on the parent.
  Collide(cone->gameObject()->GetComponent<engine::BoxCollider>());
  EXPECT_TRUE(w.run()->levelCompleted);
  EXPECT_FALSE(w.run()->levelFailed);
  EXPECT_FALSE(rig->GetComponent<engine::Animator>()->enabled());
  // Compared exactly after another 64 frames, because a disabled animator no longer writes the
  // position.
  const engine::Vec3 frozen = cone->localPosition;
  w.Seconds(1);
  EXPECT_EQ(cone->localPosition, frozen);
  EXPECT_TRUE(w.Errors().empty());
}

// The kerb has no effect component, no animator and no parent to search. The handler must accept
// each of these as absent, without an error line, and still fail the run.
TEST_F(TriggerTest, ObstacleWithoutEffectOrAnimatorStillFailsTheRun) {
  auto* box = Object("Kerb", "Obstacle")->AddComponent<engine::BoxCollider>();
  Collide(box);
  EXPECT_TRUE(w.run()->levelFailed);
  EXPECT_TRUE(w.Errors().empty());
}

// The expected lines show how an object name becomes words. Side words, a trailing capital and
// numbers are dropped, so "ConeR3" gives "cone" and "GateWallW" gives "gate wall". Capitals and
// underscores separate words, names starting with "Parked" become "parked car", and "Left" alone
// is kept because nothing else would remain. An empty name gets the general line.
TEST(FailReason, SaysWhatWasHitInThePlayersWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"ParkedAhead", "You hit the parked car"},
      {"ParkedFarLeft", "You hit the parked car"},
      {"Cone3", "You hit the cone"},
      {"ConeR3", "You hit the cone"},
      {"GateWallW", "You hit the gate wall"},
      {"BackWall", "You hit the back wall"},
      {"KerbLeft", "You hit the kerb"},
      {"Arm", "You hit the barrier"},
      {"LaneEnd", "You hit the lane end"},
      {"lamp_post (2)", "You hit the lamp post"},
      {"Left", "You hit the left"},
      {"", "You hit an obstacle"},
  };
  for (const auto& [name, line] : cases) EXPECT_EQ(game::HitReason(name), line) << name;
}

// The first hit fails the run and fixes the reason. The cone struck afterwards must not replace
// it, or the player would read about an obstacle that did not end the run.
TEST_F(TriggerTest, TheObstacleThatEndsTheRunIsItsFailReasonAndALaterOneIsNot) {
  Collide(Object("ParkedLeft", "Obstacle")->AddComponent<engine::BoxCollider>());
  Collide(Object("Cone1", "Obstacle")->AddComponent<engine::BoxCollider>());
  EXPECT_EQ(w.run()->FailReason(), "You hit the parked car");
}

// A completed run cannot fail any more, so the name of the struck cone must not be recorded
// either.
TEST_F(TriggerTest, AHitAfterCompletionLeavesNoFailReason) {
  w.run()->LevelCompleteHandling();
  Collide(Object("Cone1", "Obstacle")->AddComponent<engine::BoxCollider>());
  EXPECT_EQ(w.run()->FailReason(), "");
}

// Coins ---------------------------------------------------------------------------------------

struct EntryCase {
  const char* name;
  // The tags of the colliders that enter the same coin, in the order of entry.
  std::vector<const char*> tags;
  int coins;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name;
}

class CoinEntries : public TriggerTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(CoinEntries, EachTaggedEntryPaysOneCoin) {
  const EntryCase& c = GetParam();
  engine::GameObject* coin = Object("Coin");
  coin->AddComponent<game::CollectableHandler>();
  // Starting from 10 shows that the coin adds to the balance and does not set it.
  w.prefs().GoldCoins() = 10;
  for (const char* tag : c.tags) {
    coin->GetComponent<game::CollectableHandler>()->OnTriggerEnter2D(Wheel(tag));
    w.Frames(8);  // entries an eighth of a second apart, inside the coin's last second
  }
  EXPECT_EQ(w.prefs().GoldCoins(), 10 + c.coins);
  EXPECT_EQ(w.Count("Coin"), 1);  // a collected coin lives a second after its first entry
}

// Payment is per entry and not per coin. With "ReEntry" or "BothColliders" the balance goes from
// 10 to 12, because the coin still exists and still reacts after the first entry.
INSTANTIATE_TEST_SUITE_P(Tags, CoinEntries,
                         ::testing::Values(EntryCase{"Player", {"Player"}, 1},
                                           EntryCase{"PlayerWing", {"PlayerWing"}, 1},
                                           EntryCase{"LowerCase", {"player"}, 0},
                                           EntryCase{"Untagged", {"Untagged"}, 0},
                                           EntryCase{"ReEntry", {"Player", "Player"}, 2},
                                           EntryCase{"BothColliders", {"Player", "PlayerWing"}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, CollectedCoinFliesUpLeftShrinksAndGoesAfterOneSecond) {
  engine::GameObject* coin = Object("Coin");
  coin->transform()->localScale = engine::Vec3(0.05f, 0.05f, 0.05f);
  auto* size = coin->AddComponent<FixtureSizeAnimation>();
  auto* tween = coin->AddComponent<FixtureTween>();
  auto* pickup = coin->AddComponent<game::CollectableHandler>();
  // Gives the added components a frame to start before the coin is entered.
  w.Frames(1);
  pickup->OnTriggerEnter2D(Wheel("Player"));
  // Both presentation components must be off from the moment of entry, since they would otherwise
  // compete with the pickup for the coin's position and scale.
  EXPECT_TRUE(pickup->StartAnim());
  EXPECT_FALSE(size->enabled());
  EXPECT_FALSE(tween->enabled());

  w.Frames(1);
  // At 30 units per second a frame moves the coin by 30 / 64 = 0.46875, so it is expected at about
  // x = -0.656 and y = 0.469 after one frame.
  const float step = static_cast<float>(LevelWorld::kFrame) * 30;
  EXPECT_NEAR(coin->transform()->position().x, -1.4f * step, 1e-4f);
  EXPECT_NEAR(coin->transform()->position().y, step, 1e-4f);
  // Five frames have now passed since the entry. The first three shrink the coin by 0.02 each and
  // the last two must leave the scale alone, as it is already below zero.
  w.Frames(4);
  // A fixed step per frame while x is above zero: 0.05, 0.03, 0.01, -0.01, then it stays.
  EXPECT_NEAR(coin->transform()->localScale.x, -0.01f, 1e-5f);
  // 63 frames are 0.984 s, just short of the coin's second. Two more make 65 frames or 1.016 s, so
  // the removal is pinned to that narrow span.
  w.Frames(58);  // 63 frames since the entry
  EXPECT_EQ(w.Count("Coin"), 1);
  w.Frames(2);
  EXPECT_EQ(w.Count("Coin"), 0);
  EXPECT_TRUE(w.Errors().empty());
}

TEST_F(TriggerTest, CoinWithoutPresentationComponentsStillPays) {
  engine::GameObject* coin = Object("Coin");
  auto* pickup = coin->AddComponent<game::CollectableHandler>();
  w.prefs().GoldCoins() = 0;
  pickup->OnTriggerEnter2D(Wheel("PlayerWing"));
  // 70 frames, safely past the one second after which a collected coin is removed.
  w.Seconds(1.1);
  EXPECT_EQ(w.prefs().GoldCoins(), 1);
  EXPECT_EQ(w.Count("Coin"), 0);
  EXPECT_TRUE(w.Errors().empty());
}

TEST_F(TriggerTest, OtherCollectablesVanishAtOnceWithoutCoins) {
  using T = game::CollectableHandler::Type;
  w.prefs().GoldCoins() = 0;
  // The coin tests leave the type at its default, which pays. These four must pay nothing, skip
  // the flight and be gone after a single frame.
  for (T type : {T::FLARE, T::SHIELD, T::BOOST, T::REPAIR}) {
    engine::GameObject* item = Object("Item");
    auto* pickup = item->AddComponent<game::CollectableHandler>();
    pickup->type = type;
    pickup->OnTriggerEnter2D(Wheel("Player"));
    EXPECT_FALSE(pickup->StartAnim());  // read before the frame frees it
    // This reference does not keep the pickup alive. It turns false once the component is freed,
    // which proves real removal and not just a request for it.
    engine::Ref<game::CollectableHandler> alive(pickup);
    w.Frames(1);
    EXPECT_EQ(w.Count("Item"), 0);
    EXPECT_FALSE(alive);
  }
  EXPECT_EQ(w.prefs().GoldCoins(), 0);
}

TEST_F(TriggerTest, DriftingCollectableSettlesNearARandomPointWithinFive) {
  engine::GameObject* coin = Object("Coin");
  coin->transform()->SetPosition(engine::Vec3(10, 1, 10));
  // The coin is inactive while its flag is set, so the component first runs with both the flag and
  // the start position in place. The target is read after that first frame.
  coin->SetActive(false);
  auto* pickup = coin->AddComponent<game::CollectableHandler>();
  pickup->moveToRandomPoint = true;
  coin->SetActive(true);
  w.Frames(1);
  const engine::Vec3 target = pickup->RandomPoint();
  EXPECT_LE(engine::Distance(target, engine::Vec3(10, 1, 10)), 5.0f);
  w.Seconds(3);
  // The pickup clears its own flag when it is close enough, which is why the coin rests near the
  // target and not exactly on it. After that the position must not change at all, hence the exact
  // comparison ten frames later.
  EXPECT_FALSE(pickup->moveToRandomPoint);
  EXPECT_LT(engine::Distance(coin->transform()->position(), target), 0.2f);
  const engine::Vec3 settled = coin->transform()->position();
  w.Frames(10);
  EXPECT_EQ(coin->transform()->position(), settled);
}

// Event instantiator ---------------------------------------------------------------------------

TEST_F(TriggerTest, LevelCompleteEventCompletesAndRemovesItself) {
  engine::GameObject* zone = Object("Zone");
  auto* ev = zone->AddComponent<game::OnTrigger_EventInstantiator>();
  ev->type = game::OnTrigger_EventInstantiator::EventType::LEVEL_COMPLETE;
  // Called directly, without a contact. This type needs neither an object to create nor a point.
  ev->InitEvent();
  EXPECT_TRUE(w.run()->levelCompleted);
  w.Frames(1);
  EXPECT_EQ(w.Count("Zone"), 0);
}

TEST_F(TriggerTest, InstantiateEventCreatesAtItsPointWithoutParentAndRemovesItself) {
  engine::GameObject* zone = Object("Zone");
  engine::GameObject* point = Object("Point");
  // The point is a child of the zone, and the zone removes itself. The created object must
  // therefore have no parent, or it would disappear together with the zone. The position set next
  // is in world space, so it holds wherever the zone stands.
  point->transform()->SetParent(zone->transform(), false);
  point->transform()->SetPosition(engine::Vec3(3, 0, 4));
  point->transform()->SetRotation(engine::Quat::Euler(0, 45, 0));
  auto* ev = zone->AddComponent<game::OnTrigger_EventInstantiator>();
  ev->obj = engine::Resources::Current().Load<engine::Template>("Menues/Blackout");
  ev->init_point = point->transform();
  // Level set-up has already made one Blackout, so the test counts from that number.
  const int before = w.Count("Blackout");
  ev->InitEvent();
  w.Frames(1);
  EXPECT_EQ(w.Count("Zone"), 0);
  ASSERT_EQ(w.Count("Blackout"), before + 1);
  bool found = false;
  // The count cannot tell the new object from the one set-up made, so the search asks for one
  // without a parent that has the point's position and rotation.
  for (engine::GameObject* go : w.eng().AllObjects())
    if (go->name == "Blackout" && go->transform()->parent() == nullptr &&
        engine::Distance(go->transform()->position(), engine::Vec3(3, 0, 4)) < 1e-4f &&
        engine::Quat::Angle(go->transform()->rotation(), engine::Quat::Euler(0, 45, 0)) < 0.01f)
      found = true;
  EXPECT_TRUE(found);
}

TEST_F(TriggerTest, InstantiateEventWithoutObjOrPointFailsAndStaysArmed) {
  // Each pass leaves out one of the two: the first has a point but no object, the second an object
  // but no point. Either gap must log an error and leave the zone in place.
  for (bool withObj : {false, true}) {
    engine::GameObject* zone = Object("Zone");
    auto* ev = zone->AddComponent<game::OnTrigger_EventInstantiator>();
    if (withObj)
      ev->obj = engine::Resources::Current().Load<engine::Template>("Menues/Blackout");
    else
      ev->init_point = zone->transform();
    ev->InitEvent();
    w.Frames(1);
    EXPECT_EQ(w.Count("Zone"), 1);
    EXPECT_FALSE(w.Errors().empty());
    // The zone did not remove itself, so the test does. Otherwise the second pass would count two
    // zones, and without clearing the log the first pass's error would satisfy the second check.
    engine::Destroy(zone);
    w.Frames(1);
    w.ClearLog();
  }
}

// Parking barrier -----------------------------------------------------------------------------

class BarrierTest : public TriggerTest {
 protected:
  // Each barrier test calls this before Run, which uses both components. They sit on the root of
  // the same template.
  void Build() {
    barrier = engine::Instantiate(
        engine::Resources::Current().Load<engine::Template>("Fixtures/Barrier"));
    parking = barrier->GetComponent<game::Parking>();
    animator = barrier->GetComponent<engine::Animator>();
  }
  /// Steps frames of `dt` unscaled seconds at `scale` until `seconds` of scaled time have passed,
  /// noting each switch of the barrier as the scaled time of the frame it happened in.
  std::vector<float> Run(double seconds, double dt = LevelWorld::kFrame, double scale = 1) {
    std::vector<float> switches;
    // The time scale belongs to the whole process, so it is put back to 1 before returning; later
    // frames and tests would otherwise run at this speed.
    engine::Time::SetTimeScale(static_cast<float>(scale));
    // Starting from the current state lets Run be called several times on one barrier, each call
    // reporting just its own switches.
    bool last = parking->IsClose();
    for (double t = 0; t < seconds; t += dt * scale) {
      w.eng().Tick(dt);
      // The animator's parameter must match the component in each frame, not just in those where
      // the barrier switches.
      EXPECT_EQ(animator->GetBool("IsClose"), parking->IsClose());
      if (parking->IsClose() != last) switches.push_back(parking->Timer());
      last = parking->IsClose();
    }
    engine::Time::SetTimeScale(1);
    return switches;
  }
  engine::GameObject* barrier = nullptr;
  game::Parking* parking = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(BarrierTest, ClosesAtOnceThenClosedTwoSecondsOpenFour) {
  Build();
  // 14.5 s reaches past the sixth switch. One cycle lasts 6 s, closed for 2 and open for 4, so the
  // barrier closes at 0, 6 and 12 and opens at 2, 8 and 14. A switch needs the timer to be past
  // the mark, so each comes one frame late, the second at 2.016 s.
  std::vector<float> s = Run(14.5);
  const float f = static_cast<float>(LevelWorld::kFrame);
  // Each switch in the first frame strictly inside its window.
  std::vector<float> expected = {f, 2 + f, 6 + f, 8 + f, 12 + f, 14 + f};
  // Stops here on a wrong count, since the loop below indexes both lists by the same number.
  ASSERT_EQ(s.size(), expected.size());
  for (size_t k = 0; k < s.size(); ++k) EXPECT_NEAR(s[k], expected[k], 1e-3f) << k;
  EXPECT_EQ(w.Errors().size(), 0u);
}

TEST_F(BarrierTest, AFrameThatJumpsPastTheWholeWindowSkipsTheSwitchForGood) {
  Build();
  // Ten times faster with the longest frame the clock allows: 3.3 s in the first frame, past
  // the whole first window (0, 2): it never closes.
  EXPECT_TRUE(Run(30, 1.0 / 3, 10).empty());
  EXPECT_FALSE(parking->IsClose());
  // Back at normal speed the barrier still does nothing for 10 s, longer than a full cycle: a
  // missed window is not made up for, and the cycle does not start again.
  EXPECT_TRUE(Run(10).empty());
}

TEST_F(BarrierTest, AStallWhileClosedPastTheOpenWindowLeavesItClosed) {
  Build();
  ASSERT_EQ(Run(1).size(), 1u);
  // 6.7 s in one frame carries the timer past the window (2, 6) of the opening.
  Run(1.0 / 3 * 20, 1.0 / 3, 20);
  // The stall was exactly one frame, because the requested time and the frame's scaled length are
  // the same product. It takes the timer from about 1 s to about 7.7 s, over the whole span in
  // which the barrier could have opened.
  EXPECT_TRUE(parking->IsClose());
  EXPECT_TRUE(Run(10).empty());
  EXPECT_TRUE(parking->IsClose());
}

TEST_F(BarrierTest, ABarrierFrozenByAHitKeepsCyclingItsParameter) {
  Build();
  Run(1);
  // A hit on an obstacle disables its animator in the same way. The timer goes on from 1 s to 3 s,
  // passes the mark at 2 s and opens the barrier once; the parameter can still be written and read
  // although the animator no longer moves anything.
  animator->set_enabled(false);
  EXPECT_EQ(Run(2).size(), 1u);
  EXPECT_FALSE(animator->GetBool("IsClose"));
}

}  // namespace
}  // namespace leveltest
