#pragma once
// The mode selection of the menu chain: one button per game mode, the second behind a lock
// overlay until it is unlocked. Its start-up runs the first time it is shown in each load of the
// menu scene; later showings keep what that first one set.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Text;
}

namespace game {

class ModeSelectionListner : public engine::Behaviour {
  VH_COMPONENT(ModeSelectionListner)
 public:
  engine::Ref<engine::Text> goldTxt;
  engine::Ref<engine::GameObject> mode2Lock;

  void Start() override;
  void HandleModeLock();
  void UpdateCoins();
  void OnPress_Mode(int _val);
  void OnPress_ModeLock(int _val);
  void OnPress_Back();
};

}  // namespace game
