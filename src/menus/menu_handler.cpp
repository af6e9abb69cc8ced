/*
 * Moves through the menu screens by switching one object off and its neighbour on, with
 * currentMenuNum as the index of the active one. Awake sets up the shared slot, the music and the
 * first screen; after that the screens call Show_NextUI and Show_PrevUI. Stepping back from the
 * first screen does nothing, while stepping on from the last loads the game scene.
 */
#include "menus/menu_handler.h"

#include <stdexcept>
#include <string>

#include "core/constants.h"
#include "level/level_data.h"
#include "menus/menu_services.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace game {

void MenuHandler::Awake() {
  // Published before StartMainMenu, because activating a screen can run code that looks the
  // handler up.
  Toolbox::Set_MenuHandler(this);
  SoundManager& sound = hud::Sound();
  sound.PlayBGSound(sound.menuBG);
  StartMainMenu();
}

engine::GameObject& MenuHandler::Screen(int index, const char* what) {
  if (index < 0 || index >= static_cast<int>(menuList.size()) || !menuList[index].get())
    throw std::runtime_error(std::string("MenuHandler.menuList[") + std::to_string(index) + "] (" +
                             what + ") is missing");
  return *menuList[index].get();
}

// Only switches a screen on, so it relies on the others being inactive already.
void MenuHandler::StartMainMenu() {
  if (menuList.empty() || !menuList[0].get()) {
    engine::Debug::LogError("MainMenu is not initialized in MenuHandler");
    return;
  }
  GameManager& manager = hud::Manager();
  if (manager.directShowVehicleSel) {
    // The request is used up here, so the next load of the menu scene starts at the main menu
    // unless it is set again.
    manager.directShowVehicleSel = false;
    Screen(1, "vehicle selection").SetActive(true);
    currentMenuNum = 1;
    return;
  }
  menuList[0]->SetActive(true);
  currentMenuNum = 0;
}

void MenuHandler::Show_NextUI() {
  // With four screens the last index is 3, and 3 + 1 reaches the size, so play starts instead of a
  // step.
  if (currentMenuNum + 1 >= static_cast<int>(menuList.size())) {
    engine::Debug::Log("Menu List has reached at last menu. Loading GameScene!");
    hud::Sound().Stop_PlayingBGSound();
    hud::ShowInterstitial();
    GameManager& manager = hud::Manager();
    manager.LoadScene(manager.GetCurrentLevelGameScene(), true, 0);
    return;
  }
  // Looked up before the current screen is hidden: a missing entry then throws with the current
  // screen still showing and the index unchanged.
  engine::GameObject& next = Screen(currentMenuNum + 1, "next screen");
  Screen(currentMenuNum, "current screen").SetActive(false);
  next.SetActive(true);
  currentMenuNum += 1;
}

void MenuHandler::Show_PrevUI() {
  if (currentMenuNum - 1 < 0) {
    engine::Debug::Log("Menu List has reached at First menu. This is the limit!");
    return;
  }
  engine::GameObject& prev = Screen(currentMenuNum - 1, "previous screen");
  Screen(currentMenuNum, "current screen").SetActive(false);
  prev.SetActive(true);
  currentMenuNum -= 1;
}

void MenuHandler::LoadGameplayScene() {
  const std::string path = Constants::TemplateFolderPath + Constants::LevelsScriptablesFolderPath +
                           std::to_string(hud::PrefsInUse().LastSelectedLevel());
  curLevelData = engine::Resources::Current().Load<LevelData>(path);
  if (!curLevelData) throw std::runtime_error("no level description at " + path);
  GameManager& manager = hud::Manager();
  manager.LoadScene(manager.GetCurrentLevelGameScene(), true, 0);
}

}  // namespace game
