/*
 * Builds the playable level in four steps whose order matters. LevelDataHandling loads the
 * description and writes its car number into the player's record, from which SpawnPlayer picks the
 * vehicle template. InstantiateLevel finds the handler whose spawn point SpawnPlayer needs, and
 * WeaterHandling reads the description again. The steps pass their results on through
 * curLevelData, curLevelHandler and that record.
 */
#include "level/levels_manager.h"

#include <stdexcept>
#include <string>

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/require.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "level/level_data.h"
#include "level/level_handler.h"
#include "level/level_hud.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/db.h"

namespace game {

namespace {
Prefs& PrefsInUse() {
  return Require(Toolbox::DB(), "Toolbox.DB").prefs;
}
GameplayScript& Run() {
  return Require(Toolbox::GameplayScript(), "Toolbox.gameplayScript");
}
// The number follows the folder constant directly, with no padding or separator: level 3 gives a
// path ending in "3".
std::string TemplatePath(const std::string& folder, int number) {
  return Constants::TemplateFolderPath + folder + std::to_string(number);
}
}  // namespace

void LevelsManager::Start() {
  LevelDataHandling();
  InstantiateLevel();
  SpawnPlayer();
  WeaterHandling();
}

void LevelsManager::LevelDataHandling() {
  Prefs& prefs = PrefsInUse();
  const int level = prefs.LastSelectedLevel();
  const std::string path = TemplatePath(Constants::LevelsScriptablesFolderPath, level);
  curLevelData = engine::Resources::Current().Load<LevelData>(path);
  if (!curLevelData) throw std::runtime_error("level set-up: no level description at " + path);
  // The method is named by a string, so the compiler does not notice when PlayTutorial is renamed.
  if (curLevelData->ShowTutorial) Invoke("PlayTutorial", 3);
  // The stored level counts from 0 and the caption from 1: a stored 2 loads description 2 and
  // shows "Level 3".
  Hud().SetLvlTxt("Level " + std::to_string(level + 1));
  // The level decides the vehicle: it replaces the player's own choice in the record.
  prefs.LastSelectedPlayerObj() = curLevelData->carNumber;
  Require(Toolbox::Soundmanager(), "Toolbox.SoundManager").PlayBGSound(curLevelData->bgSound);
  Run().EnableEnvironment(curLevelData->envNumber);
}

void LevelsManager::InstantiateLevel() {
  // In test mode the level is expected among this object's children and no template is loaded. As
  // in the normal path below, a missing handler is stored as null here and reported by
  // SpawnPlayer.
  if (testMode) {
    curLevelHandler = gameObject()->GetComponentInChildren<LevelHandler>();
    return;
  }
  const std::string path =
      TemplatePath(Constants::LevelsFolderPath, PrefsInUse().LastSelectedLevel());
  auto tpl = engine::Resources::Current().Load<engine::Template>(path);
  if (!tpl) throw std::runtime_error("level set-up: no level template at " + path);
  engine::GameObject* level = engine::Instantiate(tpl, transform());
  if (!level) throw std::runtime_error("level set-up: the level " + path + " was not created");
  curLevelHandler = level->GetComponent<LevelHandler>();
}

void LevelsManager::SpawnPlayer() {
  const std::string path =
      TemplatePath(Constants::PlayerFolderPath, PrefsInUse().LastSelectedPlayerObj());
  auto tpl = engine::Resources::Current().Load<engine::Template>(path);
  LevelHandler* handler = curLevelHandler.get();
  if (!handler) throw std::runtime_error("level set-up: no LevelHandler for the level");
  engine::Transform* spawn = handler->playerSpawnPoint.get();
  if (!spawn) throw std::runtime_error("level set-up: the level has no playerSpawnPoint");
  // Checked after the handler and the spawn point, so a fault in the level is reported before a
  // missing vehicle.
  if (!tpl) throw std::runtime_error("level set-up: no vehicle template at " + path);
  engine::GameObject* vehicle = engine::Instantiate(tpl, spawn->position(), spawn->rotation());
  if (!vehicle) throw std::runtime_error("level set-up: the vehicle " + path + " was not created");

  GameplayScript& run = Run();
  run.EnableHud();
  run.PlayerObject(vehicle);
  Require(Toolbox::GameManager(), "Toolbox.GameManager").Instantiate_Blackout();
  auto* controller = vehicle->GetComponent<engine::VehicleController>();
  // By now the vehicle exists and is the run's player object, and the HUD and blackout calls are
  // done; this throw undoes none of that.
  if (!controller) throw std::runtime_error("level set-up: " + path + " has no VehicleController");
  Require(run.cameraScript.get(), "GameplayScript.cameraScript").SetTarget(controller);
  Hud().SetCarController(controller);
}

void LevelsManager::WeaterHandling() {
  GameplayScript& run = Run();
  engine::GameObject* weather = nullptr;
  // Each case checks only its own object, so a level needs just the one for its weather. The other
  // two are left as they are, not switched off.
  switch (curLevelData->weather) {
    case LevelData::Weather::SUNNY:
      weather = &Require(run.sunnyObj.get(), "GameplayScript.sunnyObj");
      break;
    case LevelData::Weather::RAINY:
      weather = &Require(run.rainObj.get(), "GameplayScript.rainObj");
      break;
    case LevelData::Weather::SNOWY:
      weather = &Require(run.snowObj.get(), "GameplayScript.snowObj");
      break;
  }
  if (weather) weather->SetActive(true);
  // Only car number 0 turns the light on. For other cars it keeps its state and the reference may
  // be unset.
  if (curLevelData->carNumber == 0)
    Require(directionalLight.get(), "LevelsManager.directionalLight").SetActive(true);
}

}  // namespace game
