#pragma once
// The menu scene's chain of full-screen menus (main menu, vehicle showroom, mode selection,
// level selection): exactly one of them is active. Each screen steps forward or back through
// the handler, which it reaches in Toolbox's menuHandler slot; stepping forward from the last
// screen starts play with the selected level's game scene.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace game {

class LevelData;

class MenuHandler : public engine::Behaviour {
  VH_COMPONENT(MenuHandler)
 public:
  /// The chain, in order; all of its screens are inactive as the scene loads.
  std::vector<engine::Ref<engine::GameObject>> menuList;

  /// Publishes the handler, starts the menu music and shows the starting screen.
  void Awake() override;

  void Show_NextUI();
  void Show_PrevUI();
  void StartMainMenu();
  /// Loads the selected level's game scene without stopping the music or showing an ad.
  void LoadGameplayScene();

  int CurrentMenuNum() const { return currentMenuNum; }

 private:
  engine::GameObject& Screen(int index, const char* what);

  int currentMenuNum = 0;
  std::shared_ptr<LevelData> curLevelData;
};

}  // namespace game
