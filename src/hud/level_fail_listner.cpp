/*
 * Start settles the screen once: it takes over a reason kept in the manager or records a new
 * failure, then fills the texts and sets the Skip button. The press handlers work on the failure
 * count and selection left behind. Restart, Home and UnlockAndPlayNextLevel request a scene and
 * then destroy this object, while Press_SkipLevel leaves it standing because the paid-out video
 * still has to call back into it.
 */
#include "hud/level_fail_listner.h"

#include "core/constants.h"
#include "core/require.h"
#include "hud/screen_services.h"
#include "level/gameplay_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace game {

void LevelFailListner::Start() {
  SoundManager& sound = hud::Sound();
  sound.PlaySound(sound.fail);
  GameManager& manager = hud::Manager();
  std::string returningReason;
  // One-shot flag: it is cleared at once so that the next failure takes the else branch and is
  // counted again.
  if (manager.endScreenReturns) {
    manager.endScreenReturns = false;
    returningReason = std::move(manager.endScreenReason);
    // A moved-from string has an unspecified value, so the clear makes sure no old reason stays
    // behind.
    manager.endScreenReason.clear();
  } else {
    manager.Analytics_LevelFail();
    manager.curLevelFailed += 1;
  }
  SetLvlTxt(hud::LevelNumberText(hud::PrefsInUse().LastSelectedLevel()));
  if (engine::Text* reason = failReasonText.get()) {
    GameplayScript* run = Toolbox::GameplayScript();
    reason->text = !returningReason.empty() ? returningReason
                   : run                    ? run->FailReason()
                                            : std::string();
  }
  // Asked once: a video that becomes ready later does not bring the button back.
  AdsManager* ads = AdsManager::instance.get();
  Require(skipBtn.get(), "LevelFailListner.skipBtn").SetActive(ads && ads->isRewardedAdAvailable());
}

void LevelFailListner::Press_Restart() {
  hud::PlayYes();
  GameManager& manager = hud::Manager();
  manager.LoadScene(manager.GetCurrentLevelGameScene(), true, 0);
  // Start has already raised the count, so a first failure reads 1 here and a second reads 2.
  if (manager.curLevelFailed > 1) hud::ShowInterstitial();
  engine::Destroy(gameObject());
}

void LevelFailListner::Press_Home() {
  hud::PlayYes();
  hud::Manager().LoadScene(Constants::sceneIndex_Menu, true, 0);
  engine::Destroy(gameObject());
}

void LevelFailListner::Press_SkipLevel() {
  hud::PlayYes();
  if (AdsManager* ads = AdsManager::instance.get())
    ads->SetNShowRewardedAd(RewardType::SKIPLEVEL, 0);
}

// With selection 4 and last unlocked 5 the selection becomes 5; at 5 of 5 it stays. It moves
// before the load because the next run's Start reads it.
void LevelFailListner::UnlockAndPlayNextLevel() {
  Prefs& prefs = hud::PrefsInUse();
  // Only moves the selection within the unlocked levels; a skip never unlocks one.
  if (prefs.LastSelectedLevel() < hud::SelectedMode(prefs).GetLastUnlockedLevel())
    prefs.LastSelectedLevel() += 1;
  hud::PlayYes();
  GameManager& manager = hud::Manager();
  manager.LoadScene(manager.GetCurrentLevelGameScene(), true, 0);
  engine::Destroy(gameObject());
}

void LevelFailListner::SetLvlTxt(std::string _str) {
  Require(levelfailtext.get(), "LevelFailListner.levelfailtext").text = std::move(_str);
}

}  // namespace game
