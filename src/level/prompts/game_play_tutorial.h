#pragma once
// The step-by-step help panel of a game scene: one description at a time, with a pulsing
// pointer at the matching control. Shown while its object is active; the next button steps on
// and the press after the last step closes it.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GamePlayTutorial : public engine::Behaviour {
  VH_COMPONENT(GamePlayTutorial)
 public:
  engine::Ref<engine::Text> textbox;
  std::vector<std::string> AllDescriptions;
  /// Child k is the pointer of description k.
  engine::Ref<engine::GameObject> Pointers;
  int no = 0;  // run-time: the current step, never reset

  void OnEnable() override;
  void OnPress_Tutorial();

 private:
  engine::GameObject& Pointer(int k) const;
};

}  // namespace game
