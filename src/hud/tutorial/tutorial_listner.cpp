#include "hud/tutorial/tutorial_listner.h"

#include <algorithm>

#include "core/require.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace game {

namespace {
/// Bytes of the UTF-8 character that starts with `lead` (1 for a stray continuation byte).
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

void TutorialListner::Start() {
  engine::Ref<TutorialListner> self(this);
  Require(closeBtn.get(), "TutorialListner.closeBtn").onClick.AddListener([self] {
    if (TutorialListner* t = self.get()) t->OnPress_Close();
  });
  Require(nextBtn.get(), "TutorialListner.nextBtn").onClick.AddListener([self] {
    if (TutorialListner* t = self.get()) t->OnPress_NextBtn();
  });
  StartStateAction();
}

void TutorialListner::StartStateAction() {
  engine::Text& title = Require(titleTxt.get(), "TutorialListner.titleTxt");
  title.gameObject()->SetActive(true);
  title.text = kTitle;
  Require(character.at(0).get(), "TutorialListner.character[0]").SetActive(true);
  NextButtonStatus(true);
  StartTypewriterEffect();
}

void TutorialListner::NextButtonStatus(bool val) {
  Require(nextBtn.get(), "TutorialListner.nextBtn").gameObject()->SetActive(val);
}

void TutorialListner::UpdateMsg(std::string str) {
  Require(msgTxt.get(), "TutorialListner.msgTxt").text = std::move(str);
}

void TutorialListner::UpdateMsg(std::string str, int charNum) {
  UpdateMsg(std::move(str));
  Require(character.at(static_cast<size_t>(charNum)).get(), "TutorialListner.character")
      .SetActive(true);
}

void TutorialListner::StartTypewriterEffect() {
  engine::Text& msg = Require(msgTxt.get(), "TutorialListner.msgTxt");
  story = msg.text;
  msg.text.clear();
  StartCoroutine(PlayText());
}

engine::Routine TutorialListner::PlayText() {
  // A character is a whole UTF-8 sequence, so a half-typed accent never reaches the screen.
  for (size_t i = 0; i < story.size();) {
    size_t n = std::min(Utf8Length(static_cast<unsigned char>(story[i])), story.size() - i);
    if (engine::Text* msg = msgTxt.get()) msg->text.append(story, i, n);
    i += n;
    co_await engine::WaitForSeconds(kTypingDelay);
  }
}

void TutorialListner::OnPress_Close() {
  if (GameplayScript* run = Toolbox::GameplayScript<GameplayScript>()) run->EnableHud();
  engine::Destroy(gameObject());
}

void TutorialListner::OnPress_NextBtn() {
  SoundManager& sound = Require(Toolbox::Soundmanager(), "Toolbox.soundManager");
  sound.PlaySound(sound.buttonPressYes);
  engine::Destroy(gameObject());
}

}  // namespace game
