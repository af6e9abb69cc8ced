#pragma once
// The level selection, the last screen of the menu chain: a paged row of numbered level buttons,
// seven to a page, locked ones under their overlays, the last selected one shining. Its start-up
// runs the first time it is shown in each load of the menu scene, so going back to change the
// mode does not redo the overlays. Choosing an unlocked level starts play.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class LevelSelectionLevelBtnHandler;

class LevelSelectionMenuListner : public engine::Behaviour {
  VH_COMPONENT(LevelSelectionMenuListner)
 public:
  static constexpr int kLevelsPerPage = 7;
  static constexpr float kPageWidth = 1300;
  static constexpr float kShineDuration = 2.7f;

  std::vector<engine::Ref<LevelSelectionLevelBtnHandler>> buttons;
  engine::Ref<engine::RectTransform> content;
  std::shared_ptr<engine::Sprite> selectedBtnImage;

  void Start() override;
  /// The device's back key steps back, as the Back button does.
  void Update() override;

  void SetLevelsButtonLockState();
  void Highlight_CurrBtn();
  void OnPress_LevelButton(int _val);
  void OnPress_Shop();
  void Press_BackButton();

 private:
  LevelSelectionLevelBtnHandler& Button(int index);
};

class LevelSelectionLevelBtnHandler : public engine::Behaviour {
  VH_COMPONENT(LevelSelectionLevelBtnHandler)
 public:
  engine::Ref<engine::GameObject> lockObj;
  engine::Ref<engine::Text> buttonTxt;
  int lvlNumber = 0;
  std::vector<engine::Ref<engine::GameObject>> star;

  void SetButtonStats(int _lvlNum);
  void SetButtonTxt(int _val);
  void Press_LevelButton();
  void Press_LevelLockButton();
  void DisableLock();
  void EnableLock();
};

/// Closes a level-locked dialog.
class LevelLockedListner : public engine::Behaviour {
  VH_COMPONENT(LevelLockedListner)
 public:
  void Press_CloseButton();
};

}  // namespace game
