#pragma once

namespace game {

/// Registers the level play types (LevelData, LevelHandler, LevelsManager, GameplayScript and
/// the trigger, obstacle, pickup and barrier components) and installs core's islevelsScene reader.
void RegisterLevelTypes();

}  // namespace game
