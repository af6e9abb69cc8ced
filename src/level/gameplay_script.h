#pragma once
// The controller of one level run: publishes itself in Toolbox, counts the seconds of play, adds
// and removes coins, switches environments and the HUD, and accepts exactly one outcome,
// complete or failed, opening the matching end screen one second later.
#include <memory>
#include <string>
#include <vector>

#include "core/level_links.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "presentation/level_run_view.h"

namespace engine {
class AudioListener;
class GameObject;
class Template;
class VehicleCamera;
class VehicleController;
}  // namespace engine

namespace game {

class LevelsManager;

class GameplayScript : public engine::Behaviour, public LevelRun, public LevelRunView {
  VH_COMPONENT(GameplayScript)
 public:
  bool testMode = true;
  bool islevelsScene = true;
  bool levelCompleted = false;
  bool levelFailed = false;

 private:
  friend struct LevelTypesRegistration;
  int gameplayTime_Seconds = 0;
  int score = 0;
  engine::Ref<engine::GameObject> playerObject;
  [[maybe_unused]] engine::Ref<engine::VehicleController> playerController;  // never set or read

 public:
  engine::Ref<engine::GameObject> sunnyObj;
  engine::Ref<engine::GameObject> rainObj;
  engine::Ref<engine::GameObject> snowObj;
  engine::Ref<engine::GameObject> GameplayTutorial;
  std::vector<engine::Ref<engine::GameObject>> environments;

 private:
  int levelCompleteTime = 0;

 public:
  engine::Ref<engine::AudioListener> camListner;
  engine::Ref<engine::VehicleCamera> cameraScript;
  bool canShowReviewMenu = false;
  engine::Ref<LevelsManager> levelsManager;
  /// A LookAtTarget arrow sets itself here when it starts; the run does not read it.
  engine::Ref<engine::Behaviour> carArrowScript;
  std::vector<engine::Color> randomColors;

 private:
  [[maybe_unused]] int screenShotPicName = 0;

 public:
  void Awake() override;
  void Start() override;
  bool IsLevelsScene() const override { return islevelsScene; }

  engine::Routine GameplayTime();
  void StartGame();
  void TImeRelatedFucntionsHandler();
  void IncrementGoldCoins(int cost);
  void DeductGoldCoins(int cost);
  void IncrementScore(int _val);
  void EnableEnvironment(int _val);
  void InitEffectOnpoint(std::shared_ptr<engine::Template> effect, engine::Vec3 pos);
  void EnableHud();
  void DisableHud();
  engine::Color Get_RandomColor();
  /// Both outcomes ask the game controllers to rumble: a short light one for a completed run, a
  /// long full one for a failed run.
  static constexpr float kCompleteRumble = 0.35f;
  static constexpr float kFailRumble = 1.0f;
  void LevelCompleteHandling();
  void LevelFailHandling();
  /// Called by whatever is about to fail the run, just before LevelFailHandling: the short line
  /// the level-fail screen shows ("You hit the cone", "Time ran out"). Ignored once the run has
  /// an outcome.
  void NoteFailReason(std::string reason);
  /// What ended the run, when it failed with a reason noted; empty otherwise.
  const std::string& FailReason() const { return failReason; }

  engine::GameObject* PlayerObject() const override { return playerObject.get(); }
  engine::AudioListener* CameraListener() const override;
  void SetCarArrow(engine::Behaviour* arrow) override { carArrowScript = arrow; }
  void PlayerObject(engine::GameObject* value) { playerObject = value; }
  int LevelCompleteTime() const { return levelCompleteTime; }
  void LevelCompleteTime(int value) { levelCompleteTime = value; }

  int GameplayTime_Seconds() const { return gameplayTime_Seconds; }

 private:
  void HoldVehicle();
  std::string failReason;

 public:
  int Score() const { return score; }
};

}  // namespace game
