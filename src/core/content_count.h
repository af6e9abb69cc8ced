#pragma once
// How many levels and vehicles the content holds. There is no list of either: level n exists
// when its description "Templates/LevelsScriptables/n" does, vehicle n when its template
// "Templates/PlayerObj/n" does, numbered from 0 without a gap. The game (the last level of a
// mode, the level selection, --level) and the content tools count the same way.
#include <string>

namespace game {

/// The number of resources "<folder>0", "<folder>1", ... under `resourcesDir` (the Resources
/// folder), counted from 0 up to the first number without a file. Any extension counts; a
/// number written with leading zeros or a sign does not.
int CountNumberedResources(const std::string& resourcesDir, const std::string& folder);

/// Consecutive level descriptions "Templates/LevelsScriptables/n".
int LevelCount(const std::string& resourcesDir);
/// Consecutive vehicle templates "Templates/PlayerObj/n".
int VehicleCount(const std::string& resourcesDir);

/// The same for the running engine's resources (engine::Resources::Current()).
int LevelCount();
int VehicleCount();

}  // namespace game
