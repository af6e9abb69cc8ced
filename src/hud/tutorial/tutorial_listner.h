#pragma once
// The tutorial dialogue ("Menues/Tutorial_Msg"): a fixed title, a speaking character and a
// message that types itself out one character every 0.05 s of game time, so the typing halts
// while the game is paused. Close brings the HUD back in a level run; Next closes with a sound.
#include <string>
#include <vector>

#include "core/screen_messages.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class TutorialListner : public engine::Behaviour, public TutorialMessage {
  VH_COMPONENT(TutorialListner)
 public:
  static constexpr const char* kTitle = "Welcome to Dured Erud 2020.";
  static constexpr double kTypingDelay = 0.05;

  engine::Ref<engine::Text> titleTxt;
  /// Its text when the dialogue starts is the message to type.
  engine::Ref<engine::Text> msgTxt;
  /// Index 0 is shown at start-up.
  std::vector<engine::Ref<engine::GameObject>> character;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Button> nextBtn;

 private:
  std::string story;

 public:
  void Start() override;
  void StartStateAction();
  void NextButtonStatus(bool val);
  void UpdateMsg(std::string str);
  void UpdateMsg(std::string str, int charNum) override;
  void StartTypewriterEffect();
  engine::Routine PlayText();
  void OnPress_Close();
  void OnPress_NextBtn();

  const std::string& Story() const { return story; }
};

}  // namespace game
