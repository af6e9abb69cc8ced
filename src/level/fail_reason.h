#pragma once
// The short line the level-fail screen shows under its title: what ended the run. Obstacles are
// named as the level authors named their objects ("ParkedAhead", "Cone3", "BackWall"); the line
// speaks of the thing, not of where it stands.
#include <string>
#include <string_view>

namespace game {

/// "You hit the parked car" for an obstacle object named "ParkedLeft".
std::string HitReason(std::string_view obstacleName);
/// The level timer reached zero.
inline constexpr const char* kTimeRanOutReason = "Time ran out";

}  // namespace game
