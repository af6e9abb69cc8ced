// LoadScene's delay and the game scene of a level.
#include "scene_load_fixture.h"

namespace {

using coretest::SceneLoad;

TEST_F(SceneLoad, DelayKeepsTheCurrentSceneWithNoLoadingScreen) {
  gm->LoadScene(1, false, 3);
  w.Seconds(2.9);
  EXPECT_EQ(w.ActiveScene(), 0);
  EXPECT_EQ(gm->async, nullptr);
  w.Seconds(0.2);
  w.Frames(2);
  EXPECT_EQ(w.ActiveScene(), 1);
  EXPECT_EQ(w.Find("Loading"), nullptr);
}

TEST_F(SceneLoad, LevelGameSceneIsThreeFourOrFiveAsDescribedElseTwo) {
  // Fixture level descriptions 0..6 name game scene 0..6 in turn.
  const int expected[] = {2, 2, 2, 3, 4, 5, 2};
  for (int level = 0; level <= 6; ++level) {
    game::Toolbox::DB()->prefs.LastSelectedLevel() = level;
    game::Toolbox::DB()->prefs.LastSelectedMode() = 1;  // the mode plays no part
    EXPECT_EQ(gm->GetCurrentLevelGameScene(), expected[level]) << "level " << level;
  }
}

TEST_F(SceneLoad, MissingLevelDescriptionStopsTheStepWithAnErrorLine) {
  game::Toolbox::DB()->prefs.LastSelectedLevel() = 42;
  EXPECT_THROW(gm->GetCurrentLevelGameScene(), std::runtime_error);
  EXPECT_FALSE(w.Errors().empty());
}

}  // namespace
