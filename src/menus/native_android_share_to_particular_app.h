#pragma once
// The share button: sends "Pressed_Share", then shares the game's title and a line with the
// store link through the phone's share sheet. One share runs at a time: it lasts until the app
// has focus again (the player back from the sheet; at once on the desktop).
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace game {

class NativeAndroidShareToParticularApp : public engine::Behaviour {
  VH_COMPONENT(NativeAndroidShareToParticularApp)
 public:
  static constexpr const char* kChooserTitle = "Share your high score";

  NativeAndroidShareToParticularApp();

  void ShareText();
  engine::Routine ShareTextInAnroid();
  void OnApplicationFocus(bool focus) override;

  bool IsProcessing() const { return isProcessing; }
  const std::string& MsgTitle() const { return msgTitle; }
  const std::string& MsgText() const { return msgText; }

 private:
  bool isFocus = false;
  bool isProcessing = false;
  std::string msgTitle = "Vornhallow";
  std::string msgText;
};

}  // namespace game
