#pragma once
// The obstacles a car must keep clear of, as rectangles in the ground plane, inside the bounds
// of the area it may drive in. A car pose is tested by its own footprint rectangle (grown by a
// safety margin) against every rectangle near it: the map is the obstacles "inflated" by the
// exact footprint, without the circles' over-estimate at the corners that tight bays cannot
// spare.
#include <vector>

#include "autopilot/planner/geometry.h"

namespace game::autopilot {

/// The car as the planner sees it, in the car's own frame (z forward from its reference point,
/// which is where the game keeps its position and the finish sensor).
struct CarShape {
  double wheelbase = 2.6;  ///< front axle to rear axle
  double rearAxle = -1.3;  ///< z of the rear axle
  double maxSteer = 0.6;   ///< steering lock the planner may use, radians
  double halfWidth = 0.9;  ///< half the footprint's width
  double front = 2.1;      ///< z of the nose
  double back = -2.1;      ///< z of the tail (negative)

  /// Radius of the tightest turn, at the rear axle.
  double MinTurnRadius() const { return wheelbase / std::tan(maxSteer); }
};

/// The footprint of `car` at `pose`, each side moved out by `margin`.
OrientedBox Footprint(const CarShape& car, const Pose& pose, double margin);
/// The same, with the sine and cosine of `pose.heading` already at hand.
BoxFrame Footprint(const CarShape& car, const Pose& pose, double sinHeading, double cosHeading,
                   double margin);

class ObstacleMap {
 public:
  ObstacleMap() = default;
  /// Obstacles in the area from (minX, minZ) to (maxX, maxZ); outside it everything is blocked.
  ObstacleMap(std::vector<OrientedBox> boxes, double minX, double minZ, double maxX, double maxZ);

  /// True when `box` overlaps an obstacle or leaves the area.
  bool Blocked(const OrientedBox& box) const;
  bool Blocked(const BoxFrame& box) const;

  const std::vector<OrientedBox>& Boxes() const { return boxes_; }
  double MinX() const { return minX_; }
  double MinZ() const { return minZ_; }
  double MaxX() const { return maxX_; }
  double MaxZ() const { return maxZ_; }

 private:
  static constexpr double kBucket = 2.0;
  int BucketX(double x) const;
  int BucketZ(double z) const;

  std::vector<OrientedBox> boxes_;
  std::vector<BoxFrame> frames_;  ///< the same boxes, ready for the overlap test
  double minX_ = 0, minZ_ = 0, maxX_ = 0, maxZ_ = 0;
  int columns_ = 0, rows_ = 0;
  std::vector<std::vector<int>> buckets_;  ///< obstacles touching each bucket, row by row
};

}  // namespace game::autopilot
