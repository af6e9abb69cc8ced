/*
 * Wires the two buttons, fills the dialogue and types out its message. The text in msgTxt is the
 * input: StartTypewriterEffect copies it to story and blanks the label, then PlayText appends it
 * back piece by piece. A text set with UpdateMsg before Start is therefore typed, while one set
 * later replaces what is shown and the typing goes on from story.
 */
#include "hud/tutorial/tutorial_listner.h"

#include <algorithm>

#include "core/require.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/utf8.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace game {

void TutorialListner::Start() {
  // The handlers hold a Ref instead of this, so a click after the dialogue is gone finds null and
  // does nothing.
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
  // at(0) throws on an empty list; Require covers an entry that is not set.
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
  // Copied before the clear, or nothing would be left to type. An empty message ends PlayText at
  // once.
  story = msg.text;
  msg.text.clear();
  StartCoroutine(PlayText());
}

engine::Routine TutorialListner::PlayText() {
  // A character is a whole UTF-8 sequence, so a half-typed accent never reaches the screen.
  for (size_t i = 0; i < story.size();) {
    // Next gives the index after the character, so n is its length in bytes: a two-byte accent at
    // 3 gives 5 - 3 = 2.
    const size_t n = engine::utf8::Next(story, i) - i;
    if (engine::Text* msg = msgTxt.get()) msg->text.append(story, i, n);
    i += n;
    co_await engine::WaitForSeconds(kTypingDelay);
  }
}

void TutorialListner::OnPress_Close() {
  if (GameplayScript* run = Toolbox::GameplayScript<GameplayScript>()) run->EnableHud();
  engine::Destroy(gameObject());
}

// Unlike Close, this leaves the HUD as it is.
void TutorialListner::OnPress_NextBtn() {
  SoundManager& sound = Require(Toolbox::Soundmanager(), "Toolbox.soundManager");
  sound.PlaySound(sound.buttonPressYes);
  engine::Destroy(gameObject());
}

}  // namespace game
