#pragma once
// How many levels the content has: the level descriptions Templates/LevelsScriptables/0, 1, ...
// that follow one another without a gap.
#include <string>

namespace game {

/// Counts the consecutive level descriptions under `resourcesDir` (<assets>/Resources).
int CountLevels(const std::string& resourcesDir);

}  // namespace game
