#include "menus/popup_msg_listner.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/require.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "menus/consent.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"
#include "progress/db.h"

namespace game {

namespace {
void PlayYes() {
  SoundManager& sound = Require(Toolbox::Soundmanager(), "Toolbox.Soundmanager");
  sound.PlaySound(sound.buttonPressYes);
}
}  // namespace

void PopupMsgListner::OnEnable() {
  if (isPopupMsg) Invoke("PauseTime", kFreezeDelay);
}

void PopupMsgListner::UpdateMsg(std::string str) {
  Require(msgTxt.get(), "PopupMsgListner.msgTxt").text = std::move(str);
}

void PopupMsgListner::PauseTime() {
  engine::Time::SetTimeScale(0);
  engine::AudioListener::set_pause(true);
}

void PopupMsgListner::OnPress_Close() {
  PlayYes();
  // Destruction waits for the end of the frame; a freeze falling due in this very frame must
  // not outlive the popup.
  CancelInvoke("PauseTime");
  engine::Destroy(gameObject());
  // Also for a popup that never froze the game: closing always leaves it running.
  engine::Time::SetTimeScale(1);
  engine::AudioListener::set_pause(false);
}

void PopupMsgListner::OnPress_UnlockMega() {
  OnPress_Close();
}

void PopupMsgListner::OnPress_PrivacyPolicy() {
  PlayYes();
  engine::Application::Current().OpenURL(Constants::privacyPolicy);
}

void PopupMsgListner::OnPress_AgreeOfConsent() {
  PlayYes();
  Require(Toolbox::DB(), "Toolbox.DB").prefs.FirstRun() = false;
  RecordConsent(true);
  Require(Toolbox::GameManager(), "Toolbox.GameManager")
      .LoadScene(Constants::sceneIndex_Menu, false, 0);
  engine::Destroy(gameObject());
}

}  // namespace game
