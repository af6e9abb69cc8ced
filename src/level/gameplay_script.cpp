#include "level/gameplay_script.h"

#include <stdexcept>
#include <string>

#include "core/ads_link.h"
#include "core/game_manager.h"
#include "core/require.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "level/level_hud.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/db.h"

namespace game {

namespace {
Prefs& PrefsInUse() {
  return Require(Toolbox::DB(), "Toolbox.DB").prefs;
}
GameManager& Manager() {
  return Require(Toolbox::GameManager(), "Toolbox.GameManager");
}
}  // namespace

void GameplayScript::Awake() {
  Toolbox::Set_GameplayScript(this);
}

void GameplayScript::Start() {
  GameManager& gm = Manager();
  if (gm.demonstrationRun) {
    StartCoroutine(GameplayTime());
    levelCompleted = false;
    return;
  }
  gm.Analytics_LevelStart();
  if (AdsLink* ads = Toolbox::Ads()) ads->RequestInterstitialAd();
  StartCoroutine(GameplayTime());
  levelCompleted = false;
  const int selected = PrefsInUse().LastSelectedLevel();
  // Replaying the same level keeps the count of consecutive failures; any other level clears it.
  if (gm.lastPlayedLevel != selected) {
    gm.lastPlayedLevel = selected;
    gm.curLevelFailed = 0;
  }
}

engine::Routine GameplayScript::GameplayTime() {
  for (;;) {
    co_await engine::WaitForSeconds(1);
    ++gameplayTime_Seconds;
    if (gameplayTime_Seconds % 60 == 0) canShowReviewMenu = true;
  }
}

engine::AudioListener* GameplayScript::CameraListener() const {
  return camListner.get();
}

void GameplayScript::StartGame() {
  EnableHud();
  Require(Toolbox::Soundmanager(), "Toolbox.SoundManager")
      .PlayBGSound(Toolbox::Soundmanager()->gameBG);
  StartCoroutine(GameplayTime());
}

void GameplayScript::TImeRelatedFucntionsHandler() {
  if (gameplayTime_Seconds % 60 == 0) canShowReviewMenu = true;
}

void GameplayScript::IncrementGoldCoins(int cost) {
  if (Manager().demonstrationRun) return;
  PrefsInUse().GoldCoins() += cost;
}

void GameplayScript::DeductGoldCoins(int cost) {
  if (Manager().demonstrationRun) return;
  // No lower bound: the balance may go below zero.
  PrefsInUse().GoldCoins() -= cost;
}

void GameplayScript::IncrementScore(int _val) {
  score += _val;
}

void GameplayScript::EnableEnvironment(int _val) {
  if (_val < 0 || _val >= static_cast<int>(environments.size()))
    throw std::runtime_error("EnableEnvironment: no environment " + std::to_string(_val) + " of " +
                             std::to_string(environments.size()));
  engine::GameObject* env = environments[static_cast<size_t>(_val)].get();
  if (!env)
    throw std::runtime_error("EnableEnvironment: environment " + std::to_string(_val) +
                             " is missing");
  env->SetActive(true);
}

void GameplayScript::InitEffectOnpoint(std::shared_ptr<engine::Template> effect, engine::Vec3 pos) {
  if (!effect) throw std::runtime_error("InitEffectOnpoint: no effect");
  engine::Instantiate(effect, pos, engine::Quat::Identity());
}

void GameplayScript::EnableHud() {
  HudObject().SetActive(true);
}

void GameplayScript::DisableHud() {
  Hud().ResetControls();
  HudObject().SetActive(false);
}

engine::Color GameplayScript::Get_RandomColor() {
  if (randomColors.empty()) throw std::runtime_error("Get_RandomColor: the colour pool is empty");
  // The last entry is never drawn (a pool of one always yields its only entry).
  int k = engine::Random::Current().Range(0, static_cast<int>(randomColors.size()) - 1);
  return randomColors[static_cast<size_t>(k)];
}

void GameplayScript::LevelCompleteHandling() {
  if (levelFailed || levelCompleted) return;
  levelCompleted = true;
  if (!Manager().demonstrationRun) Manager().Instantiate_LevelComplete(1);
  // The brake stays applied to the vehicle after the HUD is hidden.
  Hud().OnPress_Reverse();
  DisableHud();
  HoldVehicle();
  engine::Engine::Current().input().Rumble(kCompleteRumble, 0.3f);
}

void GameplayScript::HoldVehicle() {
  // The outcome is decided, so the car stands on its handbrake from here on. Left to the held
  // brake, the automatic box would read it at standstill as reverse and back the car out of the
  // bay behind the level-complete screen.
  engine::GameObject* car = playerObject.get();
  if (auto* controller = car ? car->GetComponent<engine::VehicleController>() : nullptr)
    controller->canControl = false;
}

void GameplayScript::NoteFailReason(std::string reason) {
  // Only the cause of the outcome that wins is kept.
  if (!levelFailed && !levelCompleted) failReason = std::move(reason);
}

void GameplayScript::LevelFailHandling() {
  if (levelFailed || levelCompleted) return;
  levelFailed = true;
  if (!Manager().demonstrationRun) Manager().Instantiate_LevelFail(1);
  // The brake is left alone: the vehicle rolls on with zero throttle.
  DisableHud();
  engine::Engine::Current().input().Rumble(kFailRumble, 0.6f);
}

}  // namespace game
