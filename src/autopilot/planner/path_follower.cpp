/*
 * Turns a path and the car's current state into pedal, handbrake and steering inputs, one step at
 * a time. The constructor lays the parts between cusps end to end as stations with a running arc
 * length. Step projects the rear axle on the current part, updates the progress, picks a target
 * speed and steers at a point ahead. It moves to the next part only once the car stands at the end
 * of the current one, so the calls must follow the car's motion in order.
 */
#include "autopilot/planner/path_follower.h"

#include <algorithm>
#include <cmath>

namespace game::autopilot {

namespace {

double RearX(const CarShape& car, const Pose& p) {
  return p.x + car.rearAxle * std::sin(p.heading);
}
double RearZ(const CarShape& car, const Pose& p) {
  return p.z + car.rearAxle * std::cos(p.heading);
}

DriveCommand HoldStill(double speed, int gearDirection) {
  DriveCommand c;
  // Rolling fast: the pedal that slows this gear; slow: the handbrake, as a pedal held at a
  // standstill changes the gear.
  if (std::fabs(speed) > 0.6) {
    if (gearDirection > 0) {
      c.brake = 1;
    } else {
      c.accel = 1;
    }
  } else {
    c.handBrake = 1;
  }
  return c;
}

}  // namespace

PathFollower::PathFollower(const CarShape& car, const std::vector<PathPoint>& path,
                           const FollowerSettings& settings)
    : car_(car), s_(settings) {
  double s = 0;
  for (const std::vector<PathPoint>& part : SplitAtCusps(path)) {
    Part p;
    p.first = stations_.size();
    for (std::size_t i = 0; i < part.size(); ++i) {
      if (i > 0) {
        const Pose& a = part[i - 1].pose;
        const Pose& b = part[i].pose;
        // The sum runs on across parts. A cusp is stored twice with the same arc length, because a
        // part's first point adds nothing.
        s += std::hypot(b.x - a.x, b.z - a.z);
      }
      stations_.push_back({part[i], s});
    }
    p.last = stations_.size() - 1;
    // A part with a single station has no length to drive and is left out.
    if (p.last > p.first) parts_.push_back(p);
  }
  if (!parts_.empty()) nearest_ = parts_[0].first;
}

int PathFollower::Direction() const {
  return Done() ? 1 : stations_[parts_[part_].first].point.direction;
}

double PathFollower::TargetSpeed(const Part& part, std::size_t nearest) const {
  const int dir = stations_[part.first].point.direction;
  double v = dir > 0 ? s_.cruise : s_.reverse;
  const double remaining = stations_[part.last].s - progress_;
  // With 3.5 m left this allows sqrt(1.4 * 2) = 1.67 m/s; within the last 1.5 m it stays at the
  // approach speed and the next line takes over, giving 0.73 m/s at 0.5 m.
  v = std::min(v, std::max(s_.approach, std::sqrt(2 * s_.decel * std::max(0.0, remaining - 1.5))));
  v = std::min(v, std::sqrt(2 * s_.decel * std::max(0.0, remaining - s_.arrive)));
  // Curves within the next few metres.
  for (std::size_t i = nearest; i <= part.last && stations_[i].s < progress_ + 5; ++i) {
    const double k = std::fabs(stations_[i].point.curvature);
    if (k > 1e-6) v = std::min(v, std::sqrt(s_.lateralAccel / k));
  }
  // The floor comes last, so the car does not stall just short of the end.
  return std::max(v, s_.creep);
}

DriveCommand PathFollower::Step(const CarState& car) {
  const int gear = car.inReverse ? -1 : 1;
  if (Done()) return HoldStill(car.speed, gear);
  const Part& part = parts_[part_];
  const int dir = stations_[part.first].point.direction;
  const double rx = RearX(car_, car.pose), rz = RearZ(car_, car.pose);

  // The nearest station ahead of the last one (the car never goes back along a part).
  double best = 1e300;
  const std::size_t from = std::max(nearest_, part.first);
  // The search window of 60 stations, about 15 m at 0.25 m spacing, keeps a later stretch passing
  // close by from being taken for the current one.
  for (std::size_t i = from; i <= part.last && i < from + 60; ++i) {
    const Pose& p = stations_[i].point.pose;
    const double d = std::hypot(RearX(car_, p) - rx, RearZ(car_, p) - rz);
    if (d < best) best = d, nearest_ = i;
  }
  drifted_ = best > s_.driftLimit;
  const Pose& np = stations_[nearest_].point.pose;
  const double travel = np.heading + (dir < 0 ? kPi : 0);
  const double along =
      (rx - RearX(car_, np)) * std::sin(travel) + (rz - RearZ(car_, np)) * std::cos(travel);
  // Adding the signed offset along the travel direction makes the progress change smoothly between
  // stations.
  progress_ = stations_[nearest_].s + along;
  const double remaining = stations_[part.last].s - progress_;

  if (remaining < s_.arrive) {
    // Until the car stands it is only held; the next part may need the other gear.
    if (std::fabs(car.speed) < 0.15) {
      ++part_;
      if (!Done()) nearest_ = parts_[part_].first;
    }
    return HoldStill(car.speed, gear);
  }

  double target = TargetSpeed(part, nearest_);
  if (holdAt_ >= 0) {
    const double room = holdAt_ - progress_;
    if (room < 0.25) return HoldStill(car.speed, gear);
    // The target falls towards 0.15 m/s as the room shrinks to 0.25 m, where the hold above takes
    // over. This and the cap may go below the creep speed.
    target = std::min(target, 0.15 + std::sqrt(2 * s_.decel * std::max(0.0, room - 0.25)));
  }
  if (cap_ > 0) target = std::min(target, cap_);

  // Steering: pure pursuit of a point a little ahead, on the rear axle.
  const double lookahead = std::clamp(1.0 + 0.6 * std::fabs(car.speed), 1.0, 3.0);
  const double goalS = progress_ + lookahead;
  std::size_t t = nearest_;
  while (t < part.last && stations_[t].s < goalS) ++t;
  const Pose& tp = stations_[t].point.pose;
  double tx = RearX(car_, tp), tz = RearZ(car_, tp);
  if (stations_[t].s < goalS) {  // past the part's end: on along its last heading
    const double extra = goalS - stations_[t].s;
    const double h = tp.heading + (dir < 0 ? kPi : 0);
    tx += extra * std::sin(h);
    tz += extra * std::cos(h);
  }
  const double carTravel = car.pose.heading + (dir < 0 ? kPi : 0);
  const double alpha = WrapAngle(std::atan2(tx - rx, tz - rz) - carTravel);
  // The lower bound keeps the division below from blowing up when the target is almost on the
  // axle.
  const double distance = std::max(0.5, std::hypot(tx - rx, tz - rz));
  // The arc through the target that is tangent to the travel direction. In reverse the sign turns
  // round, since the heading then grows with negative curvature.
  const double curvature = dir * 2 * std::sin(alpha) / distance;
  DriveCommand c;
  c.turn = static_cast<float>(std::clamp(
      std::atan(curvature * car_.wheelbase) / std::max(0.05, car.steerLimit), -1.0, 1.0));

  // Pedals: the accelerator drives forwards, the brake pedal backwards.
  const double speedAlong = car.speed * dir;
  const double error = target - speedAlong;
  float& drive = dir > 0 ? c.accel : c.brake;
  float& slow = dir > 0 ? c.brake : c.accel;
  if (speedAlong < -0.2) {
    drive = 1;  // rolling the wrong way: the driving pedal stops it (and changes the gear)
  } else if (error > -0.25) {
    // At the target speed the pedal rests at 0.2 and is fully down from 1.33 m/s too slow. Between
    // 0.25 and 0.8 m/s too fast no pedal is pressed and the car rolls.
    drive = static_cast<float>(std::clamp(0.2 + 0.6 * error, 0.0, 1.0));
  } else if (error < -0.8 && gear == dir) {
    // Only in the matching gear does this pedal slow the car.
    slow = 1;
  }
  return c;
}

}  // namespace game::autopilot
