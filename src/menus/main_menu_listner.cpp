/*
 * Drives the main menu from three sides: showing it, the back key and the buttons. Enabling it
 * refreshes the coins and the badge, hides the banner and then compares saved progress with the
 * count kept in the game manager to decide on a review request. The back key needs two callbacks,
 * as LateUpdate stores whether a dialog was up and the following Update reads that before it opens
 * the quit dialog. The button handlers hand over to the menu handler, the game manager or a link,
 * and change no saved data themselves.
 */
#include "menus/main_menu_listner.h"

#include <algorithm>
#include <string>

#include "core/constants.h"
#include "core/require.h"
#include "menus/menu_services.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace game {

int MainMenuListner::CompletedLevels(const Prefs& prefs) {
  int completed = 0;
  if (!prefs.GameMode()) return 0;
  for (const auto& mode : *prefs.GameMode()) {
    if (!mode || !mode->LevelUnlocked()) continue;
    const auto& unlocked = *mode->LevelUnlocked();
    // The first level comes unlocked, so the unlocked flags are one ahead of the completions:
    // true, true, true, false counts as 2. The clamp keeps a mode with no level unlocked from
    // taking 1 off the other modes' total.
    completed +=
        std::max(0, static_cast<int>(std::count(unlocked.begin(), unlocked.end(), true)) - 1);
  }
  return completed;
}

// Day 0 is due at once until the first claim has been offered; after that it waits like days 1 to
// 6, and a day outside 0 to 6 is not due. The limit is inclusive: a claim at 10:00 makes the next
// one due at exactly 10:00 a day later.
bool MainMenuListner::DailyRewardDue(const Prefs& prefs, DateTime now, bool firstClaimOffered) {
  const int day = prefs.RewardDay();
  if (day == 0 && !firstClaimOffered) return true;
  if (day < 0 || day > 6) return false;
  return now >= prefs.LastClaimedRewardTime().AddHours(24);
}

void MainMenuListner::OnEnable() {
  UpdateTxt();
  menus::HideBanner();
  if (engine::GameObject* fb = fbButton.get()) fb->SetActive(!Constants::fb.empty());
  // Drops the value left from the menu's last showing, which says nothing about the dialogs open
  // now.
  dialogWasUp = false;
  ShowReviewIfEarned();
}

void MainMenuListner::ShowBadge() {
  if (engine::GameObject* badge = dailyRewardBadge.get()) {
    bool offered = engine::PlayerPrefs::GetInt("FirstTimeClaim", 0) != 0;
    badge->SetActive(DailyRewardDue(hud::PrefsInUse(), DateTime::Now(), offered));
  }
}

void MainMenuListner::ShowReviewIfEarned() {
  // A completed count that grew since the main menu last showed means the player comes back
  // from a level just completed.
  Prefs& prefs = hud::PrefsInUse();
  GameManager& manager = hud::Manager();
  const int completed = CompletedLevels(prefs);
  // A negative menuCompletedSeen means there is no earlier count to compare with, so that showing
  // only sets the baseline.
  const bool justCompleted =
      manager.menuCompletedSeen >= 0 && completed > manager.menuCompletedSeen;
  // Stored before the early return, so each rise counts once. Going from 1 to 2 completed moves
  // the baseline but asks nothing, being under 3; the next rise, to 3, can ask.
  manager.menuCompletedSeen = completed;
  if (!justCompleted || manager.menuReviewAsked || completed < 3 || prefs.AppRated()) return;
  manager.menuReviewAsked = true;
  manager.Instantiate_ReviewMenu();
}

// Looks for a dialog in two ways: the top focus scope lies outside this menu's object, or some
// canvas is sorted above the menu's root canvas. A menu without a root canvas is compared as order
// 0.
bool MainMenuListner::UnderADialog() const {
  engine::UiSystem* ui = engine::UiSystem::Find();
  if (!ui) return false;
  engine::FocusScope* top = ui->focus().topScope();
  if (top && !engine::IsWithin(*gameObject(), *top->gameObject())) return true;
  auto* rt = dynamic_cast<engine::RectTransform*>(transform());
  engine::Canvas* own = rt ? rt->rootCanvas() : nullptr;
  return ui->AnyCanvasAbove(own ? own->sortingOrder : 0);
}

void MainMenuListner::Update() {
  if (!engine::Engine::Current().input().GetKeyDown(engine::KeyCode::Escape)) return;
  // A dialog over the menu answers the back key itself (the quit dialog closes on it).
  if (dialogWasUp || UnderADialog()) return;
  OnPress_Quit();
}

// Runs after the frame's Update calls, so the stored value still tells of a dialog that closes on
// the next key press before this menu's Update sees the same press.
void MainMenuListner::LateUpdate() {
  dialogWasUp = UnderADialog();
}

void MainMenuListner::UpdateTxt() {
  Require(goldTxt.get(), "MainMenuListner.goldTxt").text =
      std::to_string(hud::PrefsInUse().GoldCoins());
  // The daily reward calls this after a claim, which is also when the badge goes.
  ShowBadge();
}

void MainMenuListner::OnPress_Next() {
  menus::Play(&SoundManager::buttonPressYes);
  menus::Handler().Show_NextUI();
}

void MainMenuListner::OnPress_Back() {
  menus::Play(&SoundManager::buttonPressNo);
  menus::Handler().Show_PrevUI();
}

void MainMenuListner::OnPress_Settings() {
  menus::Play(&SoundManager::Select);
  hud::Manager().Instantiate_SettingsMenu();
}

void MainMenuListner::OnPress_RateUs() {
  menus::Play(&SoundManager::Select);
  engine::Application::Current().OpenURL(Constants::appLink);
}

void MainMenuListner::OnPress_MoreGames() {
  menus::Play(&SoundManager::Select);
  engine::Application::Current().OpenURL(Constants::moreGamesLink);
}

void MainMenuListner::OnPress_Fb() {
  if (Constants::fb.empty()) return;  // no page to open
  engine::Application::Current().OpenURL(Constants::fb);
}

void MainMenuListner::OnPress_DailyReward() {
  menus::Play(&SoundManager::Select);
  hud::Manager().Instantiate_DailyReward();
}

void MainMenuListner::OnPress_Shop() {
  menus::Play(&SoundManager::Select);
  hud::Manager().Instantiate_Shop();
}

void MainMenuListner::OnPress_Quit() {
  menus::Play(&SoundManager::Select);
  hud::Manager().Instantiate_QuitMenu();
}

}  // namespace game
