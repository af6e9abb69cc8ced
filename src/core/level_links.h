#pragma once
// What core reads of the level code, which is built above this folder. The level code
// implements these (LevelData, GameplayScript); core reaches them through a loaded asset and
// Toolbox's gameplayScript slot, so a rename on either side fails to build.

namespace game {

/// A level description ("Templates/LevelsScriptables/" + n): the scene loader's view.
class LevelDescription {
 public:
  /// Build index of the game scene the level is played in.
  virtual int LevelGameScene() const = 0;

 protected:
  ~LevelDescription() = default;
};

/// The level run of the current game scene: the analytics events' view.
class LevelRun {
 public:
  /// True in the levels scenes (level events then carry the level number).
  virtual bool IsLevelsScene() const = 0;

 protected:
  ~LevelRun() = default;
};

}  // namespace game
