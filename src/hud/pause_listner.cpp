/*
 * Play is frozen through global state: OnEnable silences the sound sources and the listener, Start
 * stops time, and OnDestroy undoes all three. The button handlers therefore restore nothing
 * themselves; they request what comes next and destroy the object.
 */
#include "hud/pause_listner.h"

#include "core/constants.h"
#include "core/require.h"
#include "hud/screen_services.h"
#include "level/gameplay_script.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/text.h"

namespace game {

void PauseListner::OnEnable() {
  hud::Sound().Pause_All();
  engine::AudioListener::set_pause(true);
}

void PauseListner::Start() {
  // The earlier time scale is not kept; OnDestroy sets 1 whatever it was before.
  engine::Time::SetTimeScale(0);
  SetLvlTxt(hud::LevelNumberText(hud::PrefsInUse().LastSelectedLevel()));
}

void PauseListner::Update() {
  if (engine::Engine::Current().input().GetKeyDown(engine::KeyCode::Escape)) Press_Play();
}

void PauseListner::OnDestroy() {
  // Time and the listener come back before the sound sources are touched: whatever is wrong
  // with those, the next scene must not stay frozen.
  engine::Time::SetTimeScale(1);
  engine::AudioListener::set_pause(false);
  hud::Sound().UnPause_All();
}

void PauseListner::Press_Play() {
  hud::PlayYes();
  // Resuming stays in the same scene, so the HUD has to be switched on here; Restart and Home load
  // a scene instead.
  Require(Toolbox::GameplayScript(), "Toolbox.GameplayScript").EnableHud();
  engine::Destroy(gameObject());
}

void PauseListner::Press_Restart() {
  hud::PlayYes();
  GameManager& manager = hud::Manager();
  manager.LoadScene(manager.GetCurrentLevelGameScene(), true, 0);
  // No failure count is checked here, unlike on the level-fail screen.
  hud::ShowInterstitial();
  engine::Destroy(gameObject());
}

void PauseListner::Press_Home() {
  hud::PlayYes();
  hud::Manager().LoadScene(Constants::sceneIndex_Menu, true, 0);
  hud::ShowInterstitial();
  engine::Destroy(gameObject());
}

void PauseListner::SetLvlTxt(std::string _str) {
  Require(puasetext.get(), "PauseListner.puasetext").text = std::move(_str);
}

}  // namespace game
