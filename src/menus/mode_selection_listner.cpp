/*
 * Prepares the mode screen once in Start, then turns button presses into a saved mode and a step
 * along the menu chain.
 */
#include "menus/mode_selection_listner.h"

#include <string>

#include "core/require.h"
#include "menus/menu_services.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace game {

void ModeSelectionListner::Start() {
  HandleModeLock();
  UpdateCoins();
}

void ModeSelectionListner::HandleModeLock() {
  // This only ever removes the overlay; while the mode is locked, the overlay stays as the scene
  // has it.
  if (!hud::PrefsInUse().Mode2Unlocked()) return;
  Require(mode2Lock.get(), "ModeSelectionListner.mode2Lock").SetActive(false);
}

void ModeSelectionListner::UpdateCoins() {
  Require(goldTxt.get(), "ModeSelectionListner.goldTxt").text =
      std::to_string(hud::PrefsInUse().GoldCoins());
}

void ModeSelectionListner::OnPress_Mode(int _val) {
  // Saved before stepping on, since Show_NextUI activates the next screen within the call and that
  // screen must find the new mode.
  hud::PrefsInUse().LastSelectedMode() = _val;
  menus::Handler().Show_NextUI();
  menus::Play(&SoundManager::buttonPressYes);
}

void ModeSelectionListner::OnPress_ModeLock(int) {
  hud::Manager().InstantiatePopup_Message("This mode is Locked. It will be available soon.");
  menus::Play(&SoundManager::Select);
}

void ModeSelectionListner::OnPress_Back() {
  menus::Handler().Show_PrevUI();
  menus::Play(&SoundManager::back);
}

}  // namespace game
