#pragma once
// Hybrid A* (after Dolgov et al., 2008): a search over position, heading and direction of
// travel whose moves are short arcs the car can really drive (its wheelbase and steering lock),
// kept on a grid of cells only to tell visited states apart. A grid distance around the
// obstacles from the goal guides it; from states near the goal a Reeds-Shepp curve is tried,
// and the first one clear of every obstacle finishes the path.
#include <string>
#include <vector>

#include "autopilot/planner/obstacle_map.h"

namespace game::autopilot {

/// Where the car must end: its reference point inside `area`, heading within `tolerance` of
/// one of `headings`. The Reeds-Shepp approach aims at the area's centre.
struct Goal {
  OrientedBox area;
  std::vector<double> headings;  ///< radians
  double tolerance = 0.15;       ///< radians
};

struct PlannerSettings {
  double cell = 0.5;         ///< metres, the grid of visited states and of the guide
  int headingBins = 72;      ///< headings told apart
  double step = 1.0;         ///< metres driven by one move
  double margin = 0.15;      ///< metres kept clear around the footprint
  double reverseCost = 1.6;  ///< a metre backwards costs this many forwards
  double switchCost = 5.0;   ///< a change of direction costs this many metres
  double steerCost = 0.1;    ///< per metre, times the share of the lock
  double steerChangeCost = 0.3;
  double guideWeight = 1.3;    ///< weight of the guide distance (more: faster, less short)
  double approachWithin = 30;  ///< metres (guide distance) from which curves are tried
  int maxExpansions = 150000;
};

struct PlanResult {
  bool found = false;
  std::vector<PathPoint> path;  ///< about every 0.25 m, from the start
  int expanded = 0;             ///< states taken from the open list
  std::string why;              ///< why nothing was found
};

PlanResult Plan(const ObstacleMap& map, const CarShape& car, const Pose& start, const Goal& goal,
                const PlannerSettings& settings = {});

/// `pose` driven `length` metres (negative backwards) with curvature `curvature` at the rear
/// axle: how the car moves, given as its reference point.
Pose MoveCar(const CarShape& car, const Pose& pose, double curvature, double length);

/// Splits a path at its cusps: each part is driven in one direction.
std::vector<std::vector<PathPoint>> SplitAtCusps(const std::vector<PathPoint>& path);

}  // namespace game::autopilot
