// `--level N` / `--mode M`: the start scene hands over at once to the level's game scene, also
// on a first launch (no consent popup, the first-run bookkeeping still done).
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/game_manager.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "progress/db.h"
#include "tests/support/headless_world.h"

namespace {

struct ParseCase {
  std::vector<const char*> args;
  int exit;  // -1: go on
  int level, mode;
};

TEST(DirectStart, CommandLineTakesALevelAndAMode) {
  for (const ParseCase& c : std::vector<ParseCase>{
           {{"--level", "2", "--mode", "1"}, -1, 2, 1},
           {{"--level", "0"}, -1, 0, 0},
           {{}, -1, -1, 0},
           {{"--level", "-1"}, 1, -1, 0},
           {{"--level", "two"}, 1, -1, 0},
           {{"--mode", "1x"}, 1, -1, 0},
           {{"--level"}, 1, -1, 0},
       }) {
    std::vector<char*> argv{const_cast<char*>("vornhallow")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    game::AppOptions o;
    std::ostringstream out, err;
    EXPECT_EQ(game::ParseAppOptions(static_cast<int>(argv.size()), argv.data(), o, out, err),
              c.exit);
    if (c.exit < 0) {
      EXPECT_EQ(o.level, c.level);
      EXPECT_EQ(o.mode, c.mode);
    } else {
      EXPECT_FALSE(err.str().empty());
    }
  }
}

TEST(DirectStart, FirstLaunchGoesStraightToTheLevelsGameSceneWithoutTheConsentPopup) {
  struct Reset {
    ~Reset() {
      game::GameManager::directStartLevel = -1;
      game::GameManager::directStartMode = 0;
    }
  } reset;
  game::GameManager::directStartLevel = 1;
  game::GameManager::directStartMode = 1;
  vhtest::HeadlessWorld::Options o;
  o.registerTypes = game::RegisterAllTypes;
  o.installSystems = game::InstallGameSystems;
  vhtest::HeadlessWorld w(o);
  ASSERT_TRUE(w.LoadScene(0));
  bool sawConsent = false;
  ASSERT_TRUE(w.StepUntil(
      [&] {
        sawConsent = sawConsent || w.Find("Consent") != nullptr;
        return w.engine().scenes().activeScene()->buildIndex == 2;
      },
      0.2));
  EXPECT_FALSE(sawConsent);
  game::Prefs& prefs = game::Toolbox::DB()->prefs;
  EXPECT_FALSE(prefs.FirstRun());
  EXPECT_NE(prefs.FirstTimeOpenTime(), game::DateTime());
  EXPECT_EQ(prefs.LastSelectedLevel(), 1);
  EXPECT_EQ(prefs.LastSelectedMode(), 1);
  w.StepFrames(2);
  ASSERT_NE(game::Toolbox::GameplayScript(), nullptr);
  ASSERT_NE(game::Toolbox::GameplayScript()->PlayerObject(), nullptr);
  EXPECT_EQ(game::Toolbox::GameplayScript()->PlayerObject()->name, "Saloon");
}

}  // namespace
