// The path follower on a simulated car: a kinematic bicycle with an automatic gearbox that
// behaves as the game's does (the brake pedal backs the car up once it stands, the other pedal
// brings forward gear back), so wrong steering signs in reverse, a pedal held at a standstill
// or a cusp driven through show as a car that leaves the path or never arrives.
#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/planner/path_follower.h"

namespace {

using namespace game::autopilot;

CarShape Car() {
  CarShape c;
  c.wheelbase = 2.6;
  c.rearAxle = -1.3;
  c.maxSteer = 0.55;
  c.halfWidth = 0.9;
  c.front = 2.1;
  c.back = -2.1;
  return c;
}

struct SimCar {
  CarShape shape;
  Pose pose;
  double speed = 0;  // along the nose
  bool reverse = false;
  double steer = 0;  // radians at the wheels

  void Step(const DriveCommand& c, double dt) {
    const double throttle = reverse ? c.brake : c.accel;
    const double braking = reverse ? c.accel : c.brake;
    if (std::fabs(speed) < 0.42 && braking > 0.1 && throttle <= 0.1) reverse = !reverse, speed = 0;
    const double gear = reverse ? -1 : 1;
    double a = 3.0 * throttle * gear - 0.4 * speed;
    const double stop = 6.0 * braking + 8.0 * c.handBrake;
    if (stop > 0) {
      const double dv = stop * dt;
      speed = std::fabs(speed) <= dv ? 0 : speed - dv * (speed > 0 ? 1 : -1);
    }
    speed += a * dt;
    // The wheels turn at a limited rate, as the game's do.
    const double want = std::clamp<double>(c.turn, -1, 1) * shape.maxSteer / 0.85;
    steer += std::clamp(want - steer, -3.0 * dt, 3.0 * dt);
    pose = MoveCar(shape, pose, std::tan(steer) / shape.wheelbase, speed * dt);
  }
};

struct Outcome {
  bool done = false;
  double worstOff = 0;  // metres from the path, the worst
  double endError = 0;  // metres from the path's end
};

Outcome Drive(const std::vector<PathPoint>& path, double seconds = 120) {
  const CarShape shape = Car();
  PathFollower f(shape, path);
  SimCar car{shape, path.front().pose};
  Outcome o;
  const double dt = 0.02;
  for (int i = 0; i < seconds / dt && !f.Done(); ++i) {
    CarState s{car.pose, car.speed, car.reverse, shape.maxSteer / 0.85};
    car.Step(f.Step(s), dt);
    double best = 1e9;
    for (const PathPoint& p : path)
      best = std::min(best, std::hypot(p.pose.x - car.pose.x, p.pose.z - car.pose.z));
    o.worstOff = std::max(o.worstOff, best);
  }
  o.done = f.Done();
  o.endError = std::hypot(car.pose.x - path.back().pose.x, car.pose.z - path.back().pose.z);
  return o;
}

// A path from a plan: the planner's own moves are the fairest test of what it will be given.
std::vector<PathPoint> Planned(const ObstacleMap& map, const Pose& start, const Goal& goal) {
  PlanResult r = Plan(map, Car(), start, goal);
  EXPECT_TRUE(r.found) << r.why;
  return r.path;
}

TEST(PathFollower, FollowsForwardsBackwardsAndThroughCusps) {
  struct Case {
    const char* what;
    ObstacleMap map;
    Pose start;
    Goal goal;
    int minCusps;
  };
  auto wall = [](double x0, double z0, double x1, double z1) {
    const bool alongX = std::fabs(x1 - x0) > std::fabs(z1 - z0);
    return OrientedBox{(x0 + x1) / 2, (z0 + z1) / 2, alongX ? std::fabs(x1 - x0) / 2 : 0.15,
                       alongX ? 0.15 : std::fabs(z1 - z0) / 2, 0};
  };
  const Case cases[] = {
      {"a bend forwards",
       ObstacleMap({}, -40, -40, 40, 40),
       {0, 0, 0},
       {{12, 14, 0.4, 0.6, kPi / 2}, {kPi / 2}, 0.15},
       0},
      {"straight back",
       ObstacleMap({}, -40, -40, 40, 40),
       {0, 0, 0},
       {{0, -12, 0.4, 0.6, 0}, {0}, 0.15},
       0},
      {"a turn round in a narrow lane",
       ObstacleMap(
           {wall(-3.65, -30, -3.65, 12), wall(3.65, -30, 3.65, 12), wall(-4, 10.5, 4, 10.5)}, -4,
           -30, 4, 12),
       {0, 5, 0},
       {{0, -18, 0.5, 0.8, 0}, {kPi}, 0.15},
       2},
  };
  for (const Case& c : cases) {
    const std::vector<PathPoint> path = Planned(c.map, c.start, c.goal);
    ASSERT_FALSE(path.empty()) << c.what;
    int cusps = 0;
    for (std::size_t i = 2; i < path.size(); ++i)
      cusps += path[i].direction != path[i - 1].direction;
    ASSERT_GE(cusps, c.minCusps) << c.what;
    const Outcome o = Drive(path);
    EXPECT_TRUE(o.done) << c.what << ": never got to the end";
    EXPECT_LT(o.worstOff, 0.35) << c.what;
    EXPECT_LT(o.endError, 0.35) << c.what;
  }
}

TEST(PathFollower, HoldsBeforeAWaitAndAsksForAPlanWhenFarOff) {
  const CarShape shape = Car();
  std::vector<PathPoint> path;
  for (int i = 0; i <= 120; ++i) path.push_back({{0, i * 0.25, 0}, 1, 0});
  PathFollower f(shape, path);
  f.HoldBefore(10);
  SimCar car{shape, path.front().pose};
  for (int i = 0; i < 1500; ++i)
    car.Step(f.Step({car.pose, car.speed, car.reverse, shape.maxSteer / 0.85}), 0.02);
  EXPECT_FALSE(f.Done());
  EXPECT_LT(f.Progress(), 10.0) << "it drove past the wait";
  EXPECT_GT(f.Progress(), 8.5) << "it waits close to where it was told";
  EXPECT_NEAR(car.speed, 0, 1e-6);
  EXPECT_FALSE(f.Drifted());

  f.HoldBefore(-1);
  f.Step({{3, car.pose.z, 0}, 0, false, 0.6});
  EXPECT_TRUE(f.Drifted()) << "three metres off the path";
}

}  // namespace
