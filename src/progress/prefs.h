#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "progress/date_time.h"
#include "progress/game_mode.h"

namespace game {

/// The record's field names in their stored order (the save file and vh-progress JSON use them).
inline constexpr std::string_view kPrefsFieldNames[] = {
    "gameAudio",
    "gameMusic",
    "goldCoins",
    "highScore",
    "difficulty",
    "analytic_GameRunCount",
    "lastSelectedPlayerObj",
    "lastSelectedMode",
    "lastSelectedLevel",
    "fbLoggedIn",
    "firstRun",
    "tutorialShowed",
    "appRated",
    "mode2Unlocked",
    "isSteerControl",
    "gameMode",
    "playerObjectBought",
    "firstTimeOpenTime",
    "lastNotificationFireTime",
    "lastClaimedRewardTime",
    "rewardDay",
};

/// The player's whole progress and settings. One instance is in use, held by the progress store;
/// everyone reads and changes it in memory and the store writes it whole at each save point.
/// The member order below is the member order of the progress file: do not reorder.
class Prefs {
 public:
  bool& GameAudio() { return gameAudio; }
  bool GameAudio() const { return gameAudio; }
  bool& GameMusic() { return gameMusic; }
  bool GameMusic() const { return gameMusic; }
  int32_t& GoldCoins() { return goldCoins; }
  int32_t GoldCoins() const { return goldCoins; }
  int32_t& HighScore() { return highScore; }
  int32_t HighScore() const { return highScore; }
  int32_t& Difficulty() { return difficulty; }
  int32_t Difficulty() const { return difficulty; }
  int32_t& Analytic_GameRunCount() { return analytic_GameRunCount; }
  int32_t Analytic_GameRunCount() const { return analytic_GameRunCount; }
  int32_t& LastSelectedPlayerObj() { return lastSelectedPlayerObj; }
  int32_t LastSelectedPlayerObj() const { return lastSelectedPlayerObj; }
  int32_t& LastSelectedMode() { return lastSelectedMode; }
  int32_t LastSelectedMode() const { return lastSelectedMode; }
  int32_t& LastSelectedLevel() { return lastSelectedLevel; }
  int32_t LastSelectedLevel() const { return lastSelectedLevel; }
  bool& FbLoggedIn() { return fbLoggedIn; }
  bool FbLoggedIn() const { return fbLoggedIn; }
  bool& FirstRun() { return firstRun; }
  bool FirstRun() const { return firstRun; }
  bool& TutorialShowed() { return tutorialShowed; }
  bool TutorialShowed() const { return tutorialShowed; }
  bool& AppRated() { return appRated; }
  bool AppRated() const { return appRated; }
  bool& Mode2Unlocked() { return mode2Unlocked; }
  bool Mode2Unlocked() const { return mode2Unlocked; }
  bool& IsSteerControl() { return isSteerControl; }
  bool IsSteerControl() const { return isSteerControl; }
  Array<std::optional<game::GameMode>>& GameMode() { return gameMode; }
  const Array<std::optional<game::GameMode>>& GameMode() const { return gameMode; }
  Array<bool>& PlayerObjectBought() { return playerObjectBought; }
  const Array<bool>& PlayerObjectBought() const { return playerObjectBought; }
  DateTime& FirstTimeOpenTime() { return firstTimeOpenTime; }
  const DateTime& FirstTimeOpenTime() const { return firstTimeOpenTime; }
  DateTime& LastNotificationFireTime() { return lastNotificationFireTime; }
  const DateTime& LastNotificationFireTime() const { return lastNotificationFireTime; }
  DateTime& LastClaimedRewardTime() { return lastClaimedRewardTime; }
  const DateTime& LastClaimedRewardTime() const { return lastClaimedRewardTime; }
  int32_t& RewardDay() { return rewardDay; }
  int32_t RewardDay() const { return rewardDay; }

  friend bool operator==(const Prefs&, const Prefs&) = default;

 private:
  // The accessor GameMode() hides the class name inside this class, hence game::GameMode.
  bool gameAudio = true;
  bool gameMusic = true;
  int32_t goldCoins = 0;
  int32_t highScore = 0;
  int32_t difficulty = 0;
  int32_t analytic_GameRunCount = 0;
  int32_t lastSelectedPlayerObj = 0;
  int32_t lastSelectedMode = 0;
  int32_t lastSelectedLevel = 0;
  bool fbLoggedIn = false;
  bool firstRun = true;
  bool tutorialShowed = false;
  bool appRated = false;
  bool mode2Unlocked = false;
  bool isSteerControl = false;
  Array<std::optional<game::GameMode>> gameMode;
  Array<bool> playerObjectBought;
  DateTime firstTimeOpenTime;
  DateTime lastNotificationFireTime;
  DateTime lastClaimedRewardTime;
  int32_t rewardDay = 0;
};

}  // namespace game
