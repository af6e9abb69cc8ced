/*
 * Checks the progress record apart from any encoding: what a new record holds, how the accessors
 * expose its fields, and how the last unlocked level follows from the unlock flags. On a mutable
 * record the accessors give references, so the tests write through them and read back through a
 * const view. An absent array is a state of its own, seen as an optional without a value.
 */
#include <gtest/gtest.h>

#include "progress/prefs.h"

namespace game {
namespace {

TEST(GameMode, GetLastUnlockedLevelCountsTheUnbrokenRunFromLevelZero) {
  struct Case {
    std::optional<std::vector<bool>> unlocked;
    int expected;
  };
  // The result is the index just before the first locked level: {true, true, false, true} gives 1,
  // and the later unlock does not count. An empty, absent or locked start gives -1.
  const Case cases[] = {
      {std::vector<bool>{true, true, true}, 2},
      {std::vector<bool>{false, true}, -1},
      {std::vector<bool>{}, -1},
      {std::vector<bool>{true, false, true}, 0},
      {std::vector<bool>{true, true, false, true}, 1},
      {std::vector<bool>{true}, 0},
      {std::nullopt, -1},
  };
  for (const Case& c : cases) {
    GameMode m;
    m.LevelUnlocked() = c.unlocked;
    EXPECT_EQ(m.GetLastUnlockedLevel(), c.expected)
        << "entries: " << (c.unlocked ? c.unlocked->size() : 0);
  }
}

TEST(Prefs, ConstructedRecordHasSoundOnFirstRunZeroCoinsZeroDatesAndNoArrays) {
  const Prefs p;
  EXPECT_TRUE(p.GameAudio());
  EXPECT_TRUE(p.GameMusic());
  EXPECT_TRUE(p.FirstRun());
  EXPECT_EQ(p.GoldCoins(), 0);
  for (int v : {p.HighScore(), p.Difficulty(), p.Analytic_GameRunCount(), p.LastSelectedPlayerObj(),
                p.LastSelectedMode(), p.LastSelectedLevel(), p.RewardDay()})
    EXPECT_EQ(v, 0);
  for (bool b :
       {p.FbLoggedIn(), p.TutorialShowed(), p.AppRated(), p.Mode2Unlocked(), p.IsSteerControl()})
    EXPECT_FALSE(b);
  EXPECT_FALSE(p.GameMode().has_value());
  EXPECT_FALSE(p.PlayerObjectBought().has_value());
  for (DateTime d :
       {p.FirstTimeOpenTime(), p.LastNotificationFireTime(), p.LastClaimedRewardTime()})
    EXPECT_EQ(d.ToBinaryRaw(), 0u);

  const GameMode m;
  EXPECT_FALSE(m.LevelUnlocked().has_value());
  EXPECT_FALSE(m.LevelStars().has_value());
}

TEST(Prefs, AccessorsReadAndWriteTheFields) {
  Prefs p;
  p.GoldCoins() += 250;
  // emplace(2) makes two modes without a value, so entry 1 needs its own emplace() before it can
  // be written, and entry 0 stays absent.
  p.GameMode().emplace(2);
  (*p.GameMode())[1].emplace().LevelUnlocked() = std::vector<bool>{true, true};
  const Prefs& view = p;
  EXPECT_EQ(view.GoldCoins(), 250);
  EXPECT_EQ((*view.GameMode())[1]->GetLastUnlockedLevel(), 1);
  EXPECT_FALSE((*view.GameMode())[0].has_value());
}

}  // namespace
}  // namespace game
