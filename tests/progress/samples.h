#pragma once

// Records shared by the progress tests, and a comparison that also sees each date-time's kind.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "progress/prefs.h"
#include "progress/prefs_json.h"

namespace game::testing {

// Levels below `open` unlocked; stars follow the same pattern as the Mono fixture writer.
inline GameMode Mode(int levels, int open, int starSeed = 0) {
  GameMode m;
  m.LevelUnlocked().emplace();
  m.LevelStars().emplace();
  for (int i = 0; i < levels; ++i) {
    m.LevelUnlocked()->push_back(i < open);
    m.LevelStars()->push_back((i * 7 + starSeed) % 4);
  }
  return m;
}

inline DateTime Local(int y, int mo, int d, int h, int mi, int s, int64_t extraTicks = 0) {
  return DateTime(
      DateTime::FromCalendar(y, mo, d, h, mi, s, DateTimeKind::Local).Ticks() + extraTicks,
      DateTimeKind::Local);
}

// The record of tools/progress/Program.cs TwoModes(), as Mono wrote it to two_modes.bin.
inline Prefs TwoModes() {
  Prefs p;
  p.GameAudio() = false;
  p.GameMusic() = true;
  p.GoldCoins() = 987654;
  p.HighScore() = -12;
  p.Difficulty() = 3;
  p.Analytic_GameRunCount() = 41;
  p.LastSelectedPlayerObj() = 5;
  p.LastSelectedMode() = 1;
  p.LastSelectedLevel() = 9;
  p.FbLoggedIn() = true;
  p.FirstRun() = false;
  p.TutorialShowed() = true;
  p.AppRated() = true;
  p.Mode2Unlocked() = true;
  p.IsSteerControl() = true;
  p.GameMode() = std::vector<std::optional<GameMode>>{Mode(15, 12, 1), Mode(12, 3, 2)};
  p.PlayerObjectBought() = std::vector<bool>{true, false, true, true, false, false, true};
  p.FirstTimeOpenTime() = Local(2026, 3, 14, 15, 9, 26, 5'358'979);
  p.LastNotificationFireTime() = Local(2026, 3, 15, 15, 9, 26, 5'350'000);
  p.LastClaimedRewardTime() = Local(2026, 12, 23, 1, 2, 3);
  p.RewardDay() = 6;
  return p;
}

// A start-scene default record: `levels` levels per mode, level 0 of each open, 4 vehicles.
inline Prefs DefaultRecord(std::vector<int> levels) {
  Prefs p;
  p.GoldCoins() = 500;
  p.GameMode().emplace();
  for (int n : levels) {
    GameMode m = Mode(n, 1);
    for (auto& s : *m.LevelStars()) s = 0;
    p.GameMode()->push_back(m);
  }
  p.PlayerObjectBought() = std::vector<bool>{true, false, false, false};
  return p;
}

// Equal field by field, kinds of date-times included; a failure prints both records.
inline void ExpectSameRecord(const Prefs& actual, const Prefs& expected) {
  EXPECT_EQ(PrefsToJson(actual), PrefsToJson(expected));
}

}  // namespace game::testing
