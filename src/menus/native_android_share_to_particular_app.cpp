/*
 * Reports the press, then runs a coroutine that opens the share sheet and holds isProcessing until
 * focus is reported.
 */
#include "menus/native_android_share_to_particular_app.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/require.h"
#include "core/toolbox.h"
#include "platform/android/share_system.h"

namespace game {

NativeAndroidShareToParticularApp::NativeAndroidShareToParticularApp()
    : msgText("Hey! Checkout this amazing Parking game. Get it from the link below. \nCheers\n\n" +
              Constants::appLink) {}

void NativeAndroidShareToParticularApp::ShareText() {
  Require(Toolbox::GameManager(), "Toolbox.GameManager").Analytics_Design("Pressed_Share");
  // The press is reported even when a share is still running; only the second share is held back.
  if (!isProcessing) StartCoroutine(ShareTextInAnroid());
}

engine::Routine NativeAndroidShareToParticularApp::ShareTextInAnroid() {
  isProcessing = true;
  // On the device this starts the chooser on the current activity; elsewhere the stand-in runs.
  engine::share::ShareSystem::Current().Share(
      engine::share::TextShareIntent(msgTitle, msgText, kChooserTitle));
  // OnApplicationFocus sets the flag this waits on. Until it holds true, isProcessing stays set
  // and further presses start nothing.
  co_await engine::WaitUntil([this] { return isFocus; });
  isProcessing = false;
}

void NativeAndroidShareToParticularApp::OnApplicationFocus(bool focus) {
  isFocus = focus;
}

}  // namespace game
