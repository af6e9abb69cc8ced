// The level run: its single outcome, the end screen a second later, the HUD calls of each
// outcome, the consecutive-failure count, the play-seconds counter, coins and colours.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/sound_manager.h"
#include "level/vehicle_trigger_handler.h"
#include "level_world.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/resources.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_system.h"

namespace leveltest {
namespace {

/// A game scene with level 0 set up, and contacts handed straight to the car's trigger handler.
class RunTest : public ::testing::Test {
 public:
  // Runs level 0 for one frame so that the player's car exists. A failed ASSERT here makes gtest
  // skip the test body, so tests may use the handler without checking it.
  void SetUp() override {
    w.Play(0);
    w.Frames(1);
    ASSERT_NE(w.run()->PlayerObject(), nullptr);
    handler = w.run()->PlayerObject()->GetComponent<game::VehicleTriggerHandler>();
    ASSERT_NE(handler, nullptr);
    // Drops the calls made while the level was set up, so that tests can compare the whole list
    // exactly.
    w.hud()->calls.clear();
  }
  engine::BoxCollider* Thing(const std::string& name, const std::string& tag, bool trigger) {
    engine::GameObject* go = w.eng().CreateGameObject(name);
    go->tag = tag;
    // The contact is handed to the handler by the callers, so the box need not touch the car here.
    go->transform()->SetPosition(engine::Vec3(50, 0, 50));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = trigger;
    return box;
  }
  void Finish() { handler->OnTriggerEnter(Thing("Finish", "finish", true)); }
  void Obstacle() {
    engine::BoxCollider* box = Thing("Obstacle", "Obstacle", false);
    // The collision is filled in by hand, with all three fields taken from the same box, as a real
    // contact would have them.
    engine::Collision c;
    c.collider = box;
    c.gameObject = box->gameObject();
    c.transform = box->transform();
    handler->OnCollisionEnter(c);
  }
  // The clock's end is reduced to the call that fails the run, without a HUD timer.
  void TimeUp() { w.run()->LevelFailHandling(); }

  LevelWorld w;
  // Not owned: it belongs to the player object and is good only while this level's scene is
  // loaded.
  game::VehicleTriggerHandler* handler = nullptr;
};

struct OutcomeCase {
  // Also becomes the suffix of the gtest name, so it may hold only letters, digits and underscores
  // and must be unique.
  const char* name;
  std::vector<void (RunTest::*)()> events;  // all in the same frame
  bool completed;
};

// Found by gtest through the argument's namespace. Without it, messages would show the parameter
// as raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
  *os << c.name;
}

// RunTest already derives from Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class Outcome : public RunTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcome, TheFirstOutcomeWinsAndItsScreenOpensOneSecondLater) {
  const OutcomeCase& c = GetParam();
  // No frame runs between the events, so the second one must be turned away by the outcome already
  // recorded and not by something that happens later.
  for (auto event : c.events) (this->*event)();
  EXPECT_EQ(w.run()->levelCompleted, c.completed);
  EXPECT_EQ(w.run()->levelFailed, !c.completed);
  // Completion brakes through the HUD; failure leaves the brake alone. Both hide the HUD.
  std::vector<std::string> hudCalls =
      c.completed ? std::vector<std::string>{"OnPress_Reverse", "ResetControls"}
                  : std::vector<std::string>{"ResetControls"};
  // The order counts as well: the brake is applied before the controls are reset, and the reset
  // leaves it on.
  EXPECT_EQ(w.hud()->calls, hudCalls);
  EXPECT_EQ(engine::DrivingInputs::brakeVal, c.completed ? 1 : 0);
  EXPECT_FALSE(w.hud()->gameObject()->activeSelf());

  w.Frames(63);  // 63/64 s: not yet
  EXPECT_EQ(w.Count("LevelComplete") + w.Count("LevelFail"), 0);
  // 65 frames in all, one more than a full second.
  w.Frames(2);
  EXPECT_EQ(w.Count("LevelComplete"), c.completed ? 1 : 0);
  EXPECT_EQ(w.Count("LevelFail"), c.completed ? 0 : 1);
  // Long enough for a second screen to open if the ignored event had started a wait of its own.
  w.Seconds(2);
  EXPECT_EQ(w.Count("LevelComplete") + w.Count("LevelFail"), 1);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(w.Errors().empty()) << w.Errors().front();
}

// Finish and obstacle appear in both orders, so it is the order that decides and not a preference
// for one outcome. The repeated finish guards against handling the same outcome twice.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Outcome,
    ::testing::Values(
        OutcomeCase{"FinishThenObstacle", {&RunTest::Finish, &RunTest::Obstacle}, true},
        OutcomeCase{"ObstacleThenFinish", {&RunTest::Obstacle, &RunTest::Finish}, false},
        OutcomeCase{"TwoFinishes", {&RunTest::Finish, &RunTest::Finish}, true},
        OutcomeCase{"TimerAfterCompletion", {&RunTest::Finish, &RunTest::TimeUp}, true},
        OutcomeCase{"TimerAlone", {&RunTest::TimeUp}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, AnotherOutcomeAfterTheScreenHasOpenedIsStillIgnored) {
  Obstacle();
  // Past the second at which the fail screen opens, so the later events meet a run whose screen is
  // already there.
  w.Seconds(1.5);
  Finish();
  Obstacle();
  w.Seconds(1.5);
  EXPECT_EQ(w.Count("LevelFail"), 1);
  EXPECT_EQ(w.Count("LevelComplete"), 0);
  EXPECT_EQ(w.hud()->calls, std::vector<std::string>{"ResetControls"});
}

TEST_F(RunTest, PlaySecondsCountScaledTimeAndRaiseTheReviewFlagAtSixty) {
  w.Seconds(59);
  EXPECT_EQ(w.run()->GameplayTime_Seconds(), 59);
  EXPECT_FALSE(w.run()->canShowReviewMenu);
  // At time scale 0 ten seconds of frames add nothing. The scale is global, so it is set back to 1
  // before counting goes on.
  engine::Time::SetTimeScale(0);
  w.Seconds(10);
  EXPECT_EQ(w.run()->GameplayTime_Seconds(), 59);
  engine::Time::SetTimeScale(1);
  // The 60th second raises the flag; at 59 it was still down.
  w.Seconds(1);
  EXPECT_EQ(w.run()->GameplayTime_Seconds(), 60);
  EXPECT_TRUE(w.run()->canShowReviewMenu);
}

TEST_F(RunTest, StartGameShowsTheHudPlaysTheGameMusicAndCountsOnItsOwn) {
  // Hidden first, so that the active HUD below is the work of StartGame.
  w.run()->DisableHud();
  // Starts another counter beside the one that has run since the level was set up, hence 2 * 3 = 6
  // over the three seconds below.
  w.run()->StartGame();
  EXPECT_TRUE(w.hud()->gameObject()->activeSelf());
  auto* sound = game::Toolbox::Soundmanager();
  EXPECT_EQ(sound->bgMusicSource->clip, sound->gameBG);
  const int before = w.run()->GameplayTime_Seconds();
  w.Seconds(3);
  // Two routines, one second each.
  EXPECT_EQ(w.run()->GameplayTime_Seconds() - before, 6);
}

TEST_F(RunTest, CoinsHaveNoLowerBound) {
  w.prefs().GoldCoins() = 10;
  w.run()->IncrementGoldCoins(5);
  // 10 + 5 is 15, and taking 20 away gives -5: the balance is not held at zero.
  EXPECT_EQ(w.prefs().GoldCoins(), 15);
  w.run()->DeductGoldCoins(20);
  EXPECT_EQ(w.prefs().GoldCoins(), -5);
}

TEST_F(RunTest, RandomColourNeverDrawsTheLastEntry) {
  std::set<std::string> seen;
  // With 300 draws, a colour that can be drawn at all is practically certain to turn up, so the
  // set shows exactly the reachable ones.
  for (int i = 0; i < 300; ++i) seen.insert(engine::codec::ColorToHex(w.run()->Get_RandomColor()));
  EXPECT_EQ(seen, (std::set<std::string>{"#FF0000FF", "#00FF00FF"}));
  // A list of one is the exception: its only entry is also its last and is still returned.
  w.run()->randomColors = {engine::Color(0, 0, 1)};
  EXPECT_EQ(engine::codec::ColorToHex(w.run()->Get_RandomColor()), "#0000FFFF");
  w.run()->randomColors.clear();
  EXPECT_THROW(w.run()->Get_RandomColor(), std::runtime_error);
}

TEST_F(RunTest, EnvironmentOutOfRangeActivatesNothing) {
  // The index is checked before anything is switched, on both sides of the valid 0 and 1.
  EXPECT_THROW(w.run()->EnableEnvironment(2), std::runtime_error);
  EXPECT_THROW(w.run()->EnableEnvironment(-1), std::runtime_error);
  EXPECT_FALSE(w.Any("Env1")->activeSelf());
  w.run()->EnableEnvironment(1);
  EXPECT_TRUE(w.Any("Env1")->activeSelf());
  EXPECT_TRUE(w.Any("Env0")->activeSelf());  // the others stay as they are
}

TEST_F(RunTest, InitEffectOnpointCreatesAtThePointUnrotatedWithoutParent) {
  auto tpl = engine::Resources::Current().Load<engine::Template>("Menues/Blackout");
  w.run()->InitEffectOnpoint(tpl, engine::Vec3(1, 2, 3));
  engine::GameObject* fx = nullptr;
  // Searched by name and position together, so that another object of the same name elsewhere is
  // not taken for the effect.
  for (engine::GameObject* go : w.eng().AllObjects())
    if (go->name == "Blackout" && go->transform()->position() == engine::Vec3(1, 2, 3)) fx = go;
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->transform()->parent(), nullptr);
  EXPECT_EQ(fx->transform()->rotation(), engine::Quat::Identity());
}

TEST_F(RunTest, TheToolboxSlotReadsEmptyOnceTheGameSceneIsGone) {
  ASSERT_NE(w.run(), nullptr);
  std::string error;
  ASSERT_TRUE(w.eng().scenes().LoadScene(kMenu, &error)) << error;
  // The slot has to give null and not a pointer to the destroyed run, so callers can test it after
  // a scene change.
  EXPECT_EQ(game::Toolbox::GameplayScript(), nullptr);
}

// GameManager's run-time counters survive scene loads; the run start applies its rule to them.
struct RestartCase {
  const char* name;
  int nextLevel;
  // The count right after the next run starts, before any new failure is added.
  int expectedFailed;
};

void PrintTo(const RestartCase& c, std::ostream* os) {
  *os << c.name;
}

class ConsecutiveFailures : public ::testing::TestWithParam<RestartCase> {};

TEST_P(ConsecutiveFailures, KeptForTheSameLevelClearedForAnother) {
  const RestartCase& c = GetParam();
  // One world serves both runs, so the game manager and its counters live through the second load.
  LevelWorld w;
  w.Play(1);
  w.Frames(1);
  EXPECT_EQ(w.gm().lastPlayedLevel, 1);
  w.gm().curLevelFailed = 2;  // as the fail screen counts two failures of level 1
  w.Play(c.nextLevel);
  w.Frames(1);
  EXPECT_EQ(w.gm().lastPlayedLevel, c.nextLevel);
  // The same level keeps its 2. Another level starts from 0, so its first failure counts as 1
  // again.
  EXPECT_EQ(w.gm().curLevelFailed, c.expectedFailed);
}

INSTANTIATE_TEST_SUITE_P(Restarts, ConsecutiveFailures,
                         ::testing::Values(RestartCase{"SameLevel", 1, 2},
                                           RestartCase{"OtherLevel", 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace leveltest
