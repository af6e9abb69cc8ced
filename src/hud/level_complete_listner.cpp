#include "hud/level_complete_listner.h"

#include <algorithm>

#include "core/constants.h"
#include "core/content_count.h"
#include "core/require.h"
#include "hud/screen_services.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace game {

void LevelCompleteListner::Start() {
  SoundManager& sound = hud::Sound();
  sound.PlaySound(sound.complete);
  GameManager& manager = hud::Manager();
  if (manager.endScreenReturns) {
    manager.endScreenReturns = false;
  } else {
    manager.Analytics_LevelComplete();
  }
  SetLvlTxt(hud::LevelNumberText(hud::PrefsInUse().LastSelectedLevel()));
  UnlockNextLevel();
}

void LevelCompleteListner::UnlockNextLevel() {
  Prefs& prefs = hud::PrefsInUse();
  GameMode& mode = hud::SelectedMode(prefs);
  const int level = prefs.LastSelectedLevel();
  // A replay of a level behind the unlock frontier changes nothing.
  if (level < mode.GetLastUnlockedLevel()) return;
  auto& unlocked =
      Require(mode.LevelUnlocked() ? &*mode.LevelUnlocked() : nullptr, "GameMode.levelUnlocked");
  // The mode's last level is the last one both the record and the content have (a record
  // longer than the content must not lead Next to a level that is not there); the level just
  // completed is there, whatever the count finds.
  const int levels = std::max(LevelCount(), level + 1);
  const int last = std::min(static_cast<int>(unlocked.size()), levels) - 1;
  if (level == last) {
    Require(nextButton.get(), "LevelCompleteListner.nextButton").SetActive(false);
    prefs.Mode2Unlocked() = true;
    return;
  }
  unlocked.at(static_cast<std::size_t>(level + 1)) = true;
}

void LevelCompleteListner::StarsHandling() {}

void LevelCompleteListner::SetLvlTxt(std::string _str) {
  Require(levelcom.get(), "LevelCompleteListner.levelcom").text = std::move(_str);
}

void LevelCompleteListner::Press_Next() {
  Prefs& prefs = hud::PrefsInUse();
  if (prefs.LastSelectedLevel() < hud::SelectedMode(prefs).GetLastUnlockedLevel())
    prefs.LastSelectedLevel() += 1;
  Press_Restart();
}

void LevelCompleteListner::Press_Restart() {
  hud::PlayYes();
  GameManager& manager = hud::Manager();
  manager.LoadScene(manager.GetCurrentLevelGameScene(), true, 0);
  hud::ShowInterstitial();
  engine::Destroy(gameObject());
}

void LevelCompleteListner::Press_Home() {
  hud::PlayYes();
  hud::Manager().LoadScene(Constants::sceneIndex_Menu, true, 0);
  hud::ShowInterstitial();
  engine::Destroy(gameObject());
}

void LevelCompleteListner::Press_2XReward() {
  hud::PlayYes();
  if (AdsManager* ads = AdsManager::instance.get())
    ads->SetNShowRewardedAd(RewardType::DOUBLEREWARD, levelReward);
  // Hidden whatever the ad does: the double reward is offered once per screen.
  Require(doubleRewardButton.get(), "LevelCompleteListner.doubleRewardButton").SetActive(false);
}

}  // namespace game
