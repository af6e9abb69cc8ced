#pragma once
// The main menu, the first screen of the menu chain: the coin count, Next into the chain, the
// settings, shop and daily-reward dialogs, rating the app, more games and the social page.
// Escape (the device's back key) asks whether to quit. Coming back from a level the player has
// just completed, with three levels completed and the app not rated, it asks for a review once
// per app run.
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "progress/date_time.h"

namespace engine {
class Text;
}

namespace game {

class Prefs;

class MainMenuListner : public engine::Behaviour {
  VH_COMPONENT(MainMenuListner)
 public:
  engine::Ref<engine::Text> goldTxt;
  /// Shown on the daily-reward button while a reward is due.
  engine::Ref<engine::GameObject> dailyRewardBadge;
  /// The social-page button; hidden while the link is empty.
  engine::Ref<engine::GameObject> fbButton;

  /// Each time the main menu becomes active: coins, banner, badge, review.
  void OnEnable() override;
  /// The device's back key opens the quit dialog while no dialog is over the main menu.
  void Update() override;
  void LateUpdate() override;

  /// The coin count (and the daily-reward badge); also called by the daily reward after a claim.
  void UpdateTxt();
  void OnPress_Next();
  void OnPress_Back();
  void OnPress_Settings();
  void OnPress_RateUs();
  void OnPress_MoreGames();
  void OnPress_Fb();
  void OnPress_DailyReward();
  void OnPress_Shop();
  void OnPress_Quit();

  /// Levels completed over every mode: completing a level unlocks the next one, and the first
  /// level of a mode comes unlocked.
  static int CompletedLevels(const Prefs& prefs);
  /// A daily reward can be collected: the first one ever, or a day of the ladder whose 24 hours
  /// since the last claim have passed.
  static bool DailyRewardDue(const Prefs& prefs, DateTime now, bool firstClaimOffered);

 private:
  void ShowReviewIfEarned();
  void ShowBadge();
  bool UnderADialog() const;
  /// A dialog was over the menu when the last frame ended: an Escape that closes it now is not
  /// the menu's.
  bool dialogWasUp = false;
};

}  // namespace game
