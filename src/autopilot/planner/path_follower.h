#pragma once
// Follows a planned path the way a driver of this game's cars must: pure pursuit on the rear
// axle for the steering, a speed profile that slows for curves, cusps and the end, and pedals as
// the automatic gearbox wants them: the accelerator drives forwards, the brake pedal backwards
// once the car stands, the other pedal slows it, and the handbrake holds it still at a cusp or
// a wait (a pedal held at standstill would change the gear). It knows nothing of the engine: it
// reads the car's state and returns the four driving inputs.
#include <vector>

#include "autopilot/planner/hybrid_astar.h"

namespace game::autopilot {

struct CarState {
  Pose pose;                ///< the car's reference point
  double speed = 0;         ///< m/s along the nose, negative backwards
  bool inReverse = false;   ///< the gearbox is in reverse
  double steerLimit = 0.6;  ///< radians the steered wheels reach at this speed
};

/// What the car is told: the four driving inputs.
struct DriveCommand {
  float accel = 0;      ///< 0..1
  float brake = 0;      ///< 0..1 (in reverse it drives)
  float handBrake = 0;  ///< 0 or 1
  float turn = 0;       ///< -1..1, positive makes the heading grow
};

struct FollowerSettings {
  double cruise = 3.5;        ///< m/s forwards on open stretches
  double reverse = 1.6;       ///< m/s backwards
  double approach = 1.0;      ///< m/s over the last metres of a part
  double creep = 0.45;        ///< m/s at least while a part is not done
  double decel = 0.7;         ///< m/s^2 planned for stopping
  double lateralAccel = 0.8;  ///< m/s^2 in curves
  double arrive = 0.12;       ///< metres short of a part's end that count as there
  double driftLimit = 0.8;    ///< metres off the path before asking for a new plan
};

class PathFollower {
 public:
  PathFollower() = default;
  PathFollower(const CarShape& car, const std::vector<PathPoint>& path,
               const FollowerSettings& settings = {});

  /// The inputs for the coming physics step.
  DriveCommand Step(const CarState& state);

  /// The car must be standing before arc length `s` of the whole path (a wait); a negative
  /// number lifts it.
  void HoldBefore(double s) { holdAt_ = s; }
  /// Caps the speed (m/s) while set (crossing a hazard's zone); zero or less lifts it.
  void CapSpeed(double v) { cap_ = v; }

  bool Done() const { return part_ >= parts_.size(); }
  /// The car left the path by more than the drift limit: plan again from where it is.
  bool Drifted() const { return drifted_; }
  /// Arc length along the whole path of the car's projection on it.
  double Progress() const { return progress_; }
  /// The path's poses with their arc lengths, the parts one after the other.
  struct Station {
    PathPoint point;
    double s = 0;
  };
  const std::vector<Station>& Stations() const { return stations_; }
  int Direction() const;

 private:
  struct Part {
    std::size_t first = 0, last = 0;  ///< into stations_
  };
  double TargetSpeed(const Part& part, std::size_t nearest) const;

  CarShape car_;
  FollowerSettings s_;
  std::vector<Station> stations_;
  std::vector<Part> parts_;
  std::size_t part_ = 0;
  std::size_t nearest_ = 0;
  double progress_ = 0;
  double holdAt_ = -1;
  double cap_ = 0;
  bool drifted_ = false;
};

}  // namespace game::autopilot
