#pragma once
// Level set-up, once per game scene in its first frame: the selected level's description, its
// vehicle forced into the player's selection, the level and the vehicle at its spawn point, the
// blackout screen, the vehicle handed to the camera and the HUD, then environment, weather,
// light and music. A missing piece ends the set-up at its step with an error line.
#include <memory>

#include "level/level_handler.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
}

namespace game {

class LevelData;

class LevelsManager : public engine::Behaviour {
  VH_COMPONENT(LevelsManager)
 public:
  bool testMode = false;
  engine::Ref<engine::GameObject> directionalLight;

  void Start() override;

  /// Steps 1 to 6: description, tutorial call, level text, vehicle choice, music, environment.
  void LevelDataHandling();
  void InstantiateLevel();
  void SpawnPlayer();
  void WeaterHandling();
  /// Scheduled 3 s after set-up for levels with ShowTutorial; it has nothing to do.
  void PlayTutorial() {}

  const std::shared_ptr<LevelData>& CurLevelData() const { return curLevelData; }
  void CurLevelData(std::shared_ptr<LevelData> value) { curLevelData = std::move(value); }
  LevelHandler* CurLevelHandler() const { return curLevelHandler.get(); }
  void CurLevelHandler(LevelHandler* value) { curLevelHandler = value; }

 private:
  engine::Ref<LevelHandler> curLevelHandler;
  std::shared_ptr<LevelData> curLevelData;
};

}  // namespace game
