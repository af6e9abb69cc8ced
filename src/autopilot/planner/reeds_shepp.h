#pragma once
// Reeds-Shepp curves: the shortest path between two poses for a car that turns no tighter than
// a given radius and may drive both ways, as arcs of that radius and straight lines with cusps
// between them (Reeds and Shepp, 1990). The planner uses them for the final approach.
#include <optional>
#include <vector>

#include "autopilot/planner/geometry.h"

namespace game::autopilot {

/// Which way a piece of the path turns: Left makes the heading grow when driving forwards.
enum class Steer : signed char { Right = -1, Straight = 0, Left = 1 };

struct CurvePiece {
  Steer steer = Steer::Straight;
  double length = 0;  ///< metres, negative when driven backwards
};

struct Curve {
  std::vector<CurvePiece> pieces;
  double Length() const;
};

/// The shortest curve from `from` to `to` for turning radius `radius` (metres, the poses at
/// the turning point: the rear axle). Empty only when no family of curves reaches the goal
/// (which a correct set never allows; each candidate's end is checked).
std::optional<Curve> ShortestCurve(const Pose& from, const Pose& to, double radius);

/// The poses along `curve` from `from`, one every `step` metres or less, each piece's end
/// included, with the direction of travel and curvature; the first pose is `from` itself.
void SampleCurve(const Pose& from, const Curve& curve, double radius, double step,
                 std::vector<PathPoint>& out);

/// Drives `pose` by `length` metres (negative backwards) with curvature `curvature` (1/m).
Pose Drive(const Pose& pose, double curvature, double length);
/// The same, with the sine and cosine of `pose.heading` already at hand (a search drives many
/// moves from one pose).
Pose Drive(const Pose& pose, double sinHeading, double cosHeading, double curvature, double length);

}  // namespace game::autopilot
