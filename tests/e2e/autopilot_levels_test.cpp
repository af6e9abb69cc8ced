// Every shipped level is solvable: the autopilot drives each from its spawn, on the real assets
// and physics, and must complete it without touching anything, inside the level timer. The
// levels are counted from the content, so a new level is proven too; a level the autopilot
// cannot do fails here with its number and what went wrong (a content bug, or a planner one).
#include <gtest/gtest.h>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "autopilot/autopilot_driver.h"
#include "core/content_count.h"
#include "core/game_manager.h"
#include "tests/support/headless_world.h"

namespace {

using game::autopilot::AutopilotDriver;

class AutopilotLevel : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotLevel, CompletesWithoutATouchInsideTheTimer) {
  const int level = GetParam();
  struct Reset {
    ~Reset() { game::GameManager::directStartLevel = -1; }
  } reset;
  game::GameManager::directStartLevel = level;
  vhtest::HeadlessWorld::Options o;
  o.registerTypes = game::RegisterAllTypes;
  o.installSystems = game::InstallGameSystems;
  vhtest::HeadlessWorld w(o);
  AutopilotDriver& driver = game::autopilot::InstallAutopilot(w.engine());
  driver.Arm(AutopilotDriver::After::Stay, true);
  ASSERT_TRUE(w.LoadScene(0));
  // The level timer fails a run that takes too long, so this always ends.
  ASSERT_TRUE(w.StepUntil([&] { return driver.LastReport().has_value(); }, 320))
      << "level " << level << ": the autopilot never finished";
  const game::autopilot::DriveReport& r = *driver.LastReport();
  ASSERT_TRUE(r.planned) << "level " << level << ": no plan (" << r.why << ")";
  EXPECT_TRUE(r.completed) << "level " << level << " not completed: " << r.Line();
  EXPECT_EQ(r.touched, 0) << "level " << level << " touched " << r.firstTouched << ": " << r.Line();
  EXPECT_GT(r.secondsLeft, 0) << "level " << level;
  std::printf("level %d: completed with %.1f s of the timer to spare (%s)\n", level, r.secondsLeft,
              r.Line().c_str());
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotLevel,
                         ::testing::Range(0, game::LevelCount(VH_ASSETS_DIR "/Resources")),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
