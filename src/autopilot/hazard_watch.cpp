#include "autopilot/hazard_watch.h"

#include <algorithm>
#include <cmath>

namespace game::autopilot {

namespace {

constexpr double kSweepStep = 0.1;   // seconds between the sampled places of a moving obstacle
constexpr double kZoneMargin = 0.5;  // metres around the footprint that make a stretch
constexpr double kLookAhead = 9;     // metres ahead the rule starts to care
constexpr double kStandOff = 0.4;    // metres short of a stretch the car stands
constexpr double kAccel = 1.2;       // m/s^2 the car picks up speed at, for the prediction

// Seconds to cover `distance` from `speed`, gaining speed up to the crossing speed.
double TimeFor(double distance, double speed) {
  speed = std::clamp(speed, 0.0, kCrossingSpeed);
  const double toCruise = (kCrossingSpeed - speed) / kAccel;
  const double overRamp = speed * toCruise + 0.5 * kAccel * toCruise * toCruise;
  if (distance <= overRamp)
    return (-speed + std::sqrt(speed * speed + 2 * kAccel * distance)) / kAccel;
  return toCruise + (distance - overRamp) / kCrossingSpeed;
}

void AddStretches(const std::vector<PathFollower::Station>& st, const CarShape& car,
                  const std::vector<OrientedBox>& zone, int moving, int barrier,
                  std::vector<HazardWatch::Stretch>& out) {
  bool inside = false;
  for (const PathFollower::Station& s : st) {
    const OrientedBox foot = Footprint(car, s.point.pose, kZoneMargin);
    bool hit = false;
    for (const OrientedBox& z : zone)
      if (Overlap(foot, z)) {
        hit = true;
        break;
      }
    if (hit && !inside) out.push_back({s.s, s.s, moving, barrier});
    if (hit) out.back().out = s.s;
    inside = hit;
  }
}

}  // namespace

HazardWatch::HazardWatch(const LevelPicture& level, const PathFollower& f) : level_(&level) {
  const auto& st = f.Stations();
  for (int i = 0; i < static_cast<int>(level.moving.size()); ++i)
    AddStretches(st, level.car, level.moving[i].Sweep(kSweepStep), i, -1, stretches_);
  for (int i = 0; i < static_cast<int>(level.barriers.size()); ++i)
    AddStretches(st, level.car, {level.barriers[i].closedArm}, -1, i, stretches_);
  std::sort(stretches_.begin(), stretches_.end(),
            [](const Stretch& a, const Stretch& b) { return a.in < b.in; });
}

bool HazardWatch::ClearToCross(const Stretch& z, const PathFollower& f, double speed) const {
  const double at = f.Progress();
  for (const PathFollower::Station& s : f.Stations()) {
    if (s.s < z.in - kStandOff || s.s < at) continue;
    if (s.s > z.out) break;
    const double t = TimeFor(s.s - at, speed);
    const OrientedBox foot = Footprint(level_->car, s.point.pose, 0.3);
    if (z.barrier >= 0) {
      // Only under the arm does its timing matter; the car keeps to the prediction closely
      // over so short a way.
      const BarrierHazard& b = level_->barriers[z.barrier];
      if (!Overlap(foot, b.closedArm)) continue;
      for (double slack : {-0.2, 0.0, 0.3, 0.6})
        if (b.BlockedIn(std::max(0.0, t + slack))) return false;
      continue;
    }
    // Early and late both: over a longer way the real car keeps to the prediction only roughly.
    for (double slack : {-0.6, 0.0, 0.6, 1.2, 1.8})
      if (Overlap(foot, level_->moving[z.moving].At(std::max(0.0, t + slack)))) return false;
  }
  return true;
}

void HazardWatch::Guide(PathFollower& f, double speed) const {
  const double at = f.Progress();
  f.HoldBefore(-1);
  f.CapSpeed(0);
  for (const Stretch& z : stretches_) {
    if (z.out < at) continue;
    if (at >= z.in) {  // in it: on through at a steady pace
      f.CapSpeed(kCrossingSpeed);
      continue;
    }
    if (z.in - at > kLookAhead) break;
    if (!ClearToCross(z, f, std::fabs(speed))) {
      f.HoldBefore(z.in - kStandOff);
      return;
    }
  }
}

}  // namespace game::autopilot
