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
  // The arguments without the program name, which the test puts in front.
  std::vector<const char*> args;
  int exit;  // -1: go on
  // Compared only for a command line that is accepted.
  int level, mode;
};

TEST(DirectStart, CommandLineTakesALevelAndAMode) {
  // With no arguments the level stays -1, meaning no direct start, and the mode 0. Typing -1 is
  // refused all the same, as are a word, trailing characters as in "1x" and an option without its
  // value.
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
    // Fresh for each row, so a value parsed in one row can't pass for a default in the next.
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

TEST(DirectStart, ALevelOrModePastTheContentIsRefusedWithTheRangeThereIs) {
  struct Case {
    int level, mode, levels, modes;
    int exit;
    const char* says;
  };
  // With 3 levels the valid numbers are 0 to 2, so 3 is the first one refused. Level -1 passes as
  // no level chosen, yet its mode is still checked: mode 2 of 2 is refused. With no levels at all,
  // even level 0 fails.
  for (const Case& c : std::vector<Case>{
           {2, 1, 3, 2, -1, ""},
           {-1, 0, 3, 2, -1, ""},
           {3, 0, 3, 2, 1, "--level 3 is past the last level: the game has 3 levels (0 to 2)"},
           {0, 5, 3, 2, 1, "--mode 5 is past the last mode: the game has 2 modes (0 to 1)"},
           {-1, 2, 3, 2, 1, "--mode 2 is past the last mode"},
           {0, 0, 0, 2, 1, "the game has no levels"},
       }) {
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.mode));
    game::AppOptions o;
    o.level = c.level;
    o.mode = c.mode;
    std::ostringstream err;
    EXPECT_EQ(game::CheckDirectStartRange(o, c.levels, c.modes, err), c.exit);
    // An accepted row has an empty text, which is found in any string; the next check is what
    // requires that nothing was written for it.
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    EXPECT_EQ(err.str().empty(), c.exit < 0);
  }
}

TEST(DirectStart, FirstLaunchGoesStraightToTheLevelsGameSceneWithoutTheConsentPopup) {
  // The two statics outlive the world and would send later tests straight into a level. A
  // destructor resets them even when an ASSERT leaves the test early.
  struct Reset {
    ~Reset() {
      game::GameManager::directStartLevel = -1;
      game::GameManager::directStartMode = 0;
    }
  } reset;
  // Set before the start scene loads, since that scene decides where to go next.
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
        // Looked for at every step, because a popup shown briefly would be gone once the scene has
        // changed.
        sawConsent = sawConsent || w.Find("Consent") != nullptr;
        return w.engine().scenes().activeScene()->buildIndex == 2;
      },
      0.2));
  EXPECT_FALSE(sawConsent);
  game::Prefs& prefs = game::Toolbox::DB()->prefs;
  EXPECT_FALSE(prefs.FirstRun());
  // A default DateTime would mean that the first-run step never stored the opening time.
  EXPECT_NE(prefs.FirstTimeOpenTime(), game::DateTime());
  EXPECT_EQ(prefs.LastSelectedLevel(), 1);
  EXPECT_EQ(prefs.LastSelectedMode(), 1);
  w.StepFrames(2);
  ASSERT_NE(game::Toolbox::GameplayScript(), nullptr);
  ASSERT_NE(game::Toolbox::GameplayScript()->PlayerObject(), nullptr);
  EXPECT_EQ(game::Toolbox::GameplayScript()->PlayerObject()->name, "Saloon");
}

}  // namespace
