#pragma once
// The message popup ("Menues/Popup-Msg", "Menues/Panelty-Msg") and the first-run consent popup
// ("Menues/Consent"). A message popup with isPopupMsg freezes the game 1.2 s after it opens;
// every close unfreezes it.
#include <string>

#include "core/screen_messages.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Text;
}

namespace game {

class PopupMsgListner : public engine::Behaviour, public PopupMessage {
  VH_COMPONENT(PopupMsgListner)
 public:
  static constexpr float kFreezeDelay = 1.2f;

  engine::Ref<engine::Text> msgTxt;
  bool isPopupMsg = false;

  /// Schedules PauseTime (by name) when isPopupMsg is set; destroying the popup cancels it.
  void OnEnable() override;
  void UpdateMsg(std::string str) override;
  /// Freezes the game: time scale 0 and the global audio pause.
  void PauseTime();
  void OnPress_Close();
  void OnPress_UnlockMega();
  void OnPress_PrivacyPolicy();
  void OnPress_AgreeOfConsent();
};

}  // namespace game
