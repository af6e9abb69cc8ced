// "Show me" on the level-fail screen: the autopilot drives the level once as a demonstration and
// the fail screen comes back, with the progress record, the analytics and the count of failures
// as they were; the button hides itself where no plan can be found. And an end screen that
// comes back after a replay sends its analytics event only the first time.
#include <gtest/gtest.h>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "autopilot/autopilot_driver.h"
#include "core/game_manager.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"
#include "progress/db.h"
#include "replay/replay_director.h"
#include "tests/support/game_options.h"
#include "tests/support/headless_world.h"

namespace {

using game::autopilot::AutopilotDriver;

using vhtest::GameOptions;

struct Level {
  AutopilotDriver* driver = nullptr;
  game::ReplayDirector* director = nullptr;
};

// Level 0 on saved progress past the first launch, with the autopilot and the replays.
Level Boot(vhtest::HeadlessWorld& w) {
  Level l;
  EXPECT_TRUE(w.LoadScene(0));
  game::Prefs& prefs = game::Toolbox::DB()->prefs;
  prefs.FirstRun() = false;
  prefs.LastSelectedLevel() = 0;
  l.driver = &game::autopilot::InstallAutopilot(w.engine());
  l.director = &game::InstallReplayDirector(w.engine(), "", "test");
  EXPECT_TRUE(w.LoadScene(2));
  w.StepFrames(2);
  return l;
}

// Full throttle straight ahead into the parked car across the lot, as a careless player would:
// the run fails far from the spawn.
void FailTheRun(vhtest::HeadlessWorld& w) {
  game::GameplayScript* run = game::Toolbox::GameplayScript();
  w.HoldKey(engine::KeyCode::W);
  ASSERT_TRUE(w.StepUntil([&] { return run->levelFailed; }, 30)) << "the car hit nothing";
  w.ReleaseKey(engine::KeyCode::W);
  ASSERT_TRUE(w.StepUntil([&] { return w.Find("LevelFail") != nullptr; }, 5));
  w.StepFrames(1);
}

TEST(ShowMe, DrivesTheLevelThenTheFailScreenReturnsWithNothingChanged) {
  vhtest::HeadlessWorld w(GameOptions());
  Level l = Boot(w);
  FailTheRun(w);
  ASSERT_NE(w.Find("ShowMe"), nullptr) << "level 0 can be planned, so the button shows";
  game::GameManager& gm = *game::Toolbox::GameManager();
  const game::Prefs before = game::Toolbox::DB()->prefs;
  const int events = w.CountLines("Analytics_");
  const int failures = gm.curLevelFailed;
  const std::string reason = game::Toolbox::GameplayScript()->FailReason();
  ASSERT_FALSE(reason.empty());

  ASSERT_TRUE(w.Click("ShowMe"));
  ASSERT_TRUE(w.StepUntil([&] { return l.driver->Driving(); }, 10)) << "the demonstration began";
  EXPECT_TRUE(gm.demonstrationRun);
  ASSERT_TRUE(
      w.StepUntil([&] { return !l.driver->Driving() && w.Find("LevelFail") != nullptr; }, 120));
  ASSERT_TRUE(l.driver->LastReport());
  EXPECT_TRUE(l.driver->LastReport()->completed) << l.driver->LastReport()->Line();
  EXPECT_EQ(l.driver->LastReport()->touched, 0);
  w.StepFrames(2);

  EXPECT_TRUE(game::Toolbox::DB()->prefs == before) << "the record changed";
  EXPECT_EQ(w.CountLines("Analytics_"), events) << "a demonstration sends no analytics";
  EXPECT_EQ(gm.curLevelFailed, failures) << "the returning screen counts no failure";
  EXPECT_FALSE(gm.demonstrationRun);
  EXPECT_NE(w.Find("Restart"), nullptr);
  engine::GameObject* said = w.Find("Reason");
  ASSERT_NE(said, nullptr);
  EXPECT_EQ(said->GetComponent<engine::Text>()->text, reason) << "the player's, again";
  // The autopilot's drive is not the player's attempt to replay.
  const game::Attempt* last = l.director->LastAttempt(0, 0);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->outcome, game::RunOutcome::Failed);
}

TEST(ShowMe, HiddenWhereNoPlanIsFound) {
  vhtest::HeadlessWorld w(GameOptions());
  Boot(w);
  // A crate dropped on the bay: nothing can park there any more.
  for (engine::Collider* c : w.engine().FindObjectsOfType<engine::Collider>()) {
    if (!c->isTrigger || !c->CompareTag("finish")) continue;
    engine::GameObject* crate = w.engine().CreateGameObject("Crate");
    engine::Vec3 p = c->transform()->position();
    crate->transform()->localPosition = {p.x, 0.5f, p.z};
    crate->AddComponent<engine::BoxCollider>()->size = {3, 1, 3};
  }
  FailTheRun(w);
  ASSERT_NE(w.Find("LevelFail"), nullptr);
  EXPECT_EQ(w.Find("ShowMe"), nullptr);
  EXPECT_NE(w.Find("Restart"), nullptr);
}

TEST(EndScreen, ComingBackAfterAReplaySendsNoSecondEvent) {
  vhtest::HeadlessWorld w(GameOptions());
  Level l = Boot(w);
  FailTheRun(w);
  game::GameManager& gm = *game::Toolbox::GameManager();
  const int fails = w.CountLines("Analytics_Fail");
  EXPECT_EQ(fails, 1);
  const int failures = gm.curLevelFailed;
  ASSERT_TRUE(w.Click("Replay"));
  ASSERT_TRUE(w.StepUntil([&] { return l.director->Replaying(); }, 5));
  ASSERT_TRUE(
      w.StepUntil([&] { return !l.director->Replaying() && w.Find("LevelFail") != nullptr; }, 30));
  w.StepFrames(2);
  EXPECT_EQ(w.CountLines("Analytics_Fail"), fails);
  EXPECT_EQ(gm.curLevelFailed, failures);
  // A real failure after it counts again.
  ASSERT_TRUE(w.Click("Restart"));
  ASSERT_TRUE(w.StepUntil([&] { return w.Find("LevelFail") == nullptr; }, 5));
  w.StepSeconds(1);
  FailTheRun(w);
  EXPECT_EQ(w.CountLines("Analytics_Fail"), fails + 1);
  EXPECT_EQ(gm.curLevelFailed, failures + 1);
}

}  // namespace

namespace {

TEST(Autopilot, ADriveLeftStandingGivesTheGameBackWhenItsSceneGoes) {
  vhtest::HeadlessWorld w(GameOptions());
  ASSERT_TRUE(w.LoadScene(0));
  game::Prefs& prefs = game::Toolbox::DB()->prefs;
  prefs.FirstRun() = false;
  prefs.LastSelectedLevel() = 0;
  AutopilotDriver& driver = game::autopilot::InstallAutopilot(w.engine());
  driver.Arm(AutopilotDriver::After::Stay, true);
  const game::Prefs before = prefs;
  ASSERT_TRUE(w.LoadScene(2));
  ASSERT_TRUE(w.StepUntil([&] { return driver.LastReport().has_value(); }, 60));
  EXPECT_TRUE(driver.LastReport()->completed);
  game::GameManager& gm = *game::Toolbox::GameManager();
  EXPECT_TRUE(gm.demonstrationRun) << "the car stands in its bay, still shown";
  ASSERT_TRUE(w.LoadScene(1));
  w.StepFrames(3);
  EXPECT_FALSE(gm.demonstrationRun) << "the next run is the player's own";
  EXPECT_TRUE(game::Toolbox::DB()->prefs == before);
  EXPECT_FALSE(driver.Driving());
}

}  // namespace
