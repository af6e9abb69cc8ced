/*
 * Shows the button only when the director holds a finished attempt for the selected mode and level
 * and no replay is playing, and passes a press on to it. The check runs once, at start; the press
 * looks the director up again.
 */
#include "replay/replay_button.h"

#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "progress/db.h"
#include "replay/replay_director.h"

namespace game {

void ReplayButton::Start() {
  ReplayDirector* director = ReplayDirector::Find();
  const DB* db = Toolbox::DB();
  // The null tests come first because the later operands dereference both pointers.
  const bool available =
      director && db && !director->Replaying() &&
      director->LastAttempt(db->prefs.LastSelectedMode(), db->prefs.LastSelectedLevel());
  if (!available) gameObject()->SetActive(false);
}

void ReplayButton::OnPress_Replay() {
  ReplayDirector* director = ReplayDirector::Find();
  if (!director) return;
  if (SoundManager* sound = Toolbox::Soundmanager()) sound->PlaySound(sound->buttonPressYes);
  director->ReplayLastAttempt();
}

void RegisterReplayTypes() {
  engine::Registry& r = engine::Registry::Get();
  r.Component<ReplayButton>().Method("OnPress_Replay", &ReplayButton::OnPress_Replay);
  r.Component<ReplayDirector>().Field("recordPath", &ReplayDirector::recordPath);
}

}  // namespace game
