#pragma once
// The search's guide: for each cell of a grid over the map, the length of the shortest
// 8-connected walk to the goal that keeps the car's centre line clear of obstacles grown by
// nearly half the car's width. It ignores heading and turning, so it never overestimates much,
// and it tells at once when the goal cannot be reached at all.
#include <vector>

#include "autopilot/planner/obstacle_map.h"

namespace game::autopilot {

class GuideGrid {
 public:
  /// `clearance`: how far each obstacle is grown (metres).
  GuideGrid(const ObstacleMap& map, double cell, double clearance, double goalX, double goalZ);
  /// Metres to the goal from (x, z); a huge number where it is walled off.
  double Distance(double x, double z) const;
  static constexpr double kUnreachable = 1e18;

 private:
  double minX_, minZ_, cell_;
  int columns_, rows_;
  std::vector<double> distance_;
};

}  // namespace game::autopilot
