/*
 * Runs the level selection screen: lock states, highlight, starting page and button presses. On
 * start each button gets its level index, the last selected level is highlighted and the content
 * is moved to that level's page. A pressed level button looks up through its parents for the
 * screen and hands over its index, which is saved as the selected level before the menu moves on.
 * Level indices count from zero; only the text on a button adds one.
 */
#include "menus/level_selection_listner.h"

#include <stdexcept>
#include <string>

#include "core/require.h"
#include "menus/menu_services.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/shine_effect.h"
#include "platform/ui/text.h"

namespace game {

LevelSelectionLevelBtnHandler& LevelSelectionMenuListner::Button(int index) {
  if (index < 0 || index >= static_cast<int>(buttons.size()) || !buttons[index].get())
    throw std::runtime_error("LevelSelectionMenuListner.buttons[" + std::to_string(index) +
                             "] is missing");
  return *buttons[index].get();
}

void LevelSelectionMenuListner::Start() {
  SetLevelsButtonLockState();
  Highlight_CurrBtn();
  // Integer division gives a zero-based page: with 10 levels to a page, level 13 is on page 1 and
  // the content moves left by one page width.
  const int page = hud::PrefsInUse().LastSelectedLevel() / kLevelsPerPage;
  engine::RectTransform& c = Require(content.get(), "LevelSelectionMenuListner.content");
  c.anchoredPosition = {-kPageWidth * static_cast<float>(page), 0};
  // A scroll view over the pages opens where the page was put, at rest.
  for (engine::Transform* t = c.parent(); t; t = t->parent())
    if (auto* scroll = t->gameObject()->GetComponent<engine::ScrollRect>()) {
      scroll->StopMovement();
      break;
    }
}

void LevelSelectionMenuListner::Update() {
  // Escape does exactly what the back button does, sound included.
  if (engine::Engine::Current().input().GetKeyDown(engine::KeyCode::Escape)) Press_BackButton();
}

void LevelSelectionMenuListner::SetLevelsButtonLockState() {
  // A button's position in the list becomes its level index, so the order of buttons decides which
  // level each one starts.
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) Button(i).SetButtonStats(i);
}

void LevelSelectionMenuListner::Highlight_CurrBtn() {
  LevelSelectionLevelBtnHandler& b = Button(hud::PrefsInUse().LastSelectedLevel());
  auto* shine = b.gameObject()->AddComponent<engine::ShineEffect>();
  shine->loop = true;
  shine->duration = kShineDuration;
  shine->Play();
  engine::Text& label = Require(b.buttonTxt.get(), "LevelSelectionLevelBtnHandler.buttonTxt");
  // The highlight sprite goes on the label's direct parent, so the text has to sit immediately
  // under the button's image; otherwise Require fails.
  engine::Transform* parent = label.transform()->parent();
  engine::Image* image = parent ? parent->gameObject()->GetComponent<engine::Image>() : nullptr;
  Require(image, "the image of the level button").sprite = selectedBtnImage;
}

void LevelSelectionMenuListner::OnPress_LevelButton(int _val) {
  menus::Play(&SoundManager::buttonPressYes);
  // Saved before the next screen is shown, so that screen can already read the chosen level.
  hud::PrefsInUse().LastSelectedLevel() = _val;
  menus::Handler().Show_NextUI();
}

void LevelSelectionMenuListner::OnPress_Shop() {
  menus::Play(&SoundManager::Select);
  hud::Manager().Instantiate_Shop();
}

void LevelSelectionMenuListner::Press_BackButton() {
  menus::Play(&SoundManager::back);
  menus::Handler().Show_PrevUI();
}

void LevelSelectionLevelBtnHandler::SetButtonStats(int _lvlNum) {
  hud::Manager().Log("N = " + std::to_string(_lvlNum));
  lvlNumber = _lvlNum;
  SetButtonTxt(_lvlNum + 1);
  // The locks come from the selected game mode, so the same button can be open in one mode and
  // locked in another. A mode with fewer entries than there are buttons throws here.
  const auto& unlocked = hud::SelectedMode(hud::PrefsInUse()).LevelUnlocked();
  if (!unlocked || lvlNumber < 0 || lvlNumber >= static_cast<int>(unlocked->size()))
    throw std::runtime_error("GameMode.levelUnlocked[" + std::to_string(lvlNumber) +
                             "] is missing");
  Require(lockObj.get(), "LevelSelectionLevelBtnHandler.lockObj")
      .SetActive(!(*unlocked)[static_cast<std::size_t>(lvlNumber)]);
}

void LevelSelectionLevelBtnHandler::SetButtonTxt(int _val) {
  Require(buttonTxt.get(), "LevelSelectionLevelBtnHandler.buttonTxt").text =
      "Level " + std::to_string(_val);
}

void LevelSelectionLevelBtnHandler::Press_LevelButton() {
  // The search starts at the button itself and takes the nearest screen above it, so the button
  // may be nested at any depth.
  for (engine::Transform* t = transform(); t; t = t->parent())
    if (auto* screen = t->gameObject()->GetComponent<LevelSelectionMenuListner>()) {
      screen->OnPress_LevelButton(lvlNumber);
      return;
    }
  throw std::runtime_error("level button " + gameObject()->name +
                           " has no LevelSelectionMenuListner above it");
}

void LevelSelectionLevelBtnHandler::Press_LevelLockButton() {
  hud::Manager().InstantiatePopup_Message("This level is locked.");
}

// This and EnableLock change only what is shown. The mode's unlocked list stays as it is, and the
// next SetButtonStats sets the lock from it again.
void LevelSelectionLevelBtnHandler::DisableLock() {
  Require(lockObj.get(), "LevelSelectionLevelBtnHandler.lockObj").SetActive(false);
}

void LevelSelectionLevelBtnHandler::EnableLock() {
  Require(lockObj.get(), "LevelSelectionLevelBtnHandler.lockObj").SetActive(true);
}

void LevelLockedListner::Press_CloseButton() {
  engine::Destroy(gameObject());
}

}  // namespace game
