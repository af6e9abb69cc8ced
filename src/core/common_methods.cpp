/*
 * Gives screens and scenes one-line actions to bind, each passed on to the sound manager, the game
 * manager or the engine, and fires onStart once, startDelay seconds after the component starts.
 */
#include "core/common_methods.h"

#include "core/game_manager.h"
#include "core/require.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "platform/engine/engine.h"

namespace game {

void CommonMethods::Start() {
  StartCoroutine(CR_Start());
}

engine::Routine CommonMethods::CR_Start() {
  co_await engine::WaitForSeconds(startDelay);
  onStart.Invoke();
}

void CommonMethods::PlaySound(std::shared_ptr<engine::AudioClip> _clip) {
  Require(Toolbox::Soundmanager(), "Toolbox.Soundmanager").PlaySound(std::move(_clip));
}

// The delay is zero, but the change still runs as a routine on the game manager, which saves the
// preferences first.
void CommonMethods::LoadSceneWithoutLoading(int _index) {
  Require(Toolbox::GameManager(), "Toolbox.GameManager").LoadScene(_index, false, 0);
}

void CommonMethods::LoadSceneWithLoading(int _index) {
  Require(Toolbox::GameManager(), "Toolbox.GameManager").LoadScene(_index, true, 0);
}

void CommonMethods::DestroyAfterDelay(float _time) {
  engine::Destroy(gameObject(), _time);
}

void CommonMethods::EnableAnimator(engine::Behaviour* _anim) {
  Require(_anim, "the animator").set_enabled(true);
}

}  // namespace game
