#pragma once
// The description of one level: a read-only data asset at "Templates/LevelsScriptables/" + n.
// Level set-up reads it once per game scene; the scene loader reads it as a LevelDescription.
#include <memory>

#include "core/level_links.h"
#include "platform/engine/resources.h"

namespace engine {
class AudioClip;
}

namespace game {

class LevelData : public engine::DataAsset, public LevelDescription {
 public:
  enum class Weather { SUNNY = 0, RAINY = 1, SNOWY = 2 };

  int levelGameScene = 2;
  int carNumber = 0;
  int envNumber = 0;
  Weather weather = Weather::SUNNY;
  // Carried by the asset; no rule of the level run compares anything with it.
  int allowedPanelties = 5;
  bool ShowTutorial = false;
  bool isRaining = false;
  bool isNight = false;
  std::shared_ptr<engine::AudioClip> bgSound;

  int LevelGameScene() const override { return levelGameScene; }
};

}  // namespace game
