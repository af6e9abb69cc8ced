// The hybrid A* planner on small maps: an open lot, a bay that must be entered backwards, a dead
// end where the car has to turn round in several moves, and goals it must report unreachable.
// Every path found is checked as the car would drive it: continuous, each pose clear of the
// obstacles, and each step moving the way its direction says.
#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/planner/hybrid_astar.h"

namespace {

using namespace game::autopilot;

// A hatchback's numbers.
CarShape Hatch() {
  CarShape c;
  c.wheelbase = 2.56;
  c.rearAxle = -1.37;
  c.maxSteer = 32 * kPi / 180;
  c.halfWidth = 0.875;
  c.front = 2.03;
  c.back = -2.03;
  return c;
}

OrientedBox Wall(double x0, double z0, double x1, double z1, double thick = 0.3) {
  const bool alongX = std::fabs(x1 - x0) > std::fabs(z1 - z0);
  return {(x0 + x1) / 2, (z0 + z1) / 2, alongX ? std::fabs(x1 - x0) / 2 : thick / 2,
          alongX ? thick / 2 : std::fabs(z1 - z0) / 2, 0};
}

OrientedBox ParkedCar(double x, double z) {
  return {x, z, 0.875, 2.05, 0};
}

Goal BayGoal(double x, double z, std::vector<double> headings) {
  return {{x, z, 0.5, 0.8, 0}, std::move(headings), 0.15};
}

int Cusps(const std::vector<PathPoint>& path) {
  int n = 0;
  for (std::size_t i = 2; i < path.size(); ++i)
    if (path[i].direction != path[i - 1].direction) ++n;
  return n;
}

// The checks every path must pass.
void ExpectDrivable(const ObstacleMap& map, const CarShape& car, const Pose& start,
                    const Goal& goal, const PlanResult& r) {
  ASSERT_TRUE(r.found) << r.why;
  ASSERT_GE(r.path.size(), 2u);
  EXPECT_NEAR(r.path.front().pose.x, start.x, 1e-9);
  EXPECT_NEAR(r.path.front().pose.z, start.z, 1e-9);
  const Pose end = r.path.back().pose;
  EXPECT_TRUE(goal.area.Contains(end.x, end.z)) << "ends at " << end.x << ", " << end.z;
  bool headingOk = false;
  for (double h : goal.headings) headingOk |= std::fabs(WrapAngle(end.heading - h)) <= 0.16;
  EXPECT_TRUE(headingOk) << "ends heading " << end.heading;
  for (std::size_t i = 1; i < r.path.size(); ++i) {
    const Pose a = r.path[i - 1].pose, b = r.path[i].pose;
    const double dx = b.x - a.x, dz = b.z - a.z;
    ASSERT_LT(std::hypot(dx, dz), 0.3) << "a jump at point " << i;
    ASSERT_FALSE(map.Blocked(Footprint(car, b, 0))) << "point " << i << " touches an obstacle";
    const double along = dx * std::sin(a.heading) + dz * std::cos(a.heading);
    if (std::hypot(dx, dz) > 1e-6) {
      ASSERT_EQ(along > 0 ? 1 : -1, r.path[i].direction) << "point " << i << " moves the other way";
    }
  }
}

TEST(HybridAStar, OpenLotGoesStraightThere) {
  const ObstacleMap map({}, -30, -30, 30, 30);
  const CarShape car = Hatch();
  const Pose start{0, 0, 0};
  const Goal goal = BayGoal(3, 18, {0});
  const PlanResult r = Plan(map, car, start, goal);
  ExpectDrivable(map, car, start, goal, r);
  EXPECT_EQ(Cusps(r.path), 0) << "no need to reverse in an empty lot";
  EXPECT_LT(r.path.size() * 0.25, 22.0) << "a short way, not a detour";
}

TEST(HybridAStar, BayFacingOutIsEnteredBackwards) {
  // A bay between parked cars against a wall; the car must end nose out (facing -z).
  const ObstacleMap map(
      {ParkedCar(-3, 10), ParkedCar(3, 10), Wall(-8, 12.6, 8, 12.6), Wall(-20, -6, 20, -6)}, -20,
      -8, 20, 14);
  const CarShape car = Hatch();
  const Pose start{-12, 3, kPi / 2};
  const Goal goal = BayGoal(0, 10, {kPi});
  const PlanResult r = Plan(map, car, start, goal);
  ExpectDrivable(map, car, start, goal, r);
  EXPECT_EQ(r.path.back().direction, -1) << "the last move into the bay is backwards";
}

TEST(HybridAStar, DeadEndNeedsATurnInSeveralMoves) {
  // A lane 7 m wide, closed ahead of the car: it must turn round and leave the way it came.
  const ObstacleMap map(
      {Wall(-3.65, -30, -3.65, 12), Wall(3.65, -30, 3.65, 12), Wall(-4, 10.5, 4, 10.5)}, -4, -30, 4,
      12);
  const CarShape car = Hatch();
  const Pose start{0, 5, 0};
  const Goal goal = BayGoal(0, -18, {kPi});
  const PlanResult r = Plan(map, car, start, goal);
  ExpectDrivable(map, car, start, goal, r);
  EXPECT_GE(Cusps(r.path), 2) << "a lane this narrow allows no turn in one go";
}

TEST(HybridAStar, UnreachableGoalsAreReportedAsSuch) {
  const CarShape car = Hatch();
  // A bay walled in on every side.
  const ObstacleMap closed(
      {Wall(-2, 7, 2, 7), Wall(-2, 13, 2, 13), Wall(-2, 7, -2, 13), Wall(2, 7, 2, 13)}, -20, -10,
      20, 20);
  PlanResult r = Plan(closed, car, {0, 0, 0}, BayGoal(0, 10, {0}));
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.why, "the goal cannot be reached from the start");

  // A way in too narrow for the car's body, though its centre line would pass.
  const ObstacleMap narrow({Wall(-20, 6, -0.86, 6), Wall(0.86, 6, 20, 6)}, -20, -10, 20, 20);
  PlannerSettings s;
  s.maxExpansions = 5000;
  r = Plan(narrow, car, {0, 0, 0}, BayGoal(0, 12, {0}), s);
  EXPECT_FALSE(r.found);
  EXPECT_FALSE(r.why.empty());
  EXPECT_GT(r.expanded, 0);

  // A start already touching something.
  r = Plan(narrow, car, {0, 6, kPi / 2}, BayGoal(0, 12, {0}));
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.why, "the start touches an obstacle");
}

TEST(HybridAStar, SplitAtCuspsGivesOneDirectionPerPart) {
  const ObstacleMap map(
      {Wall(-3.65, -30, -3.65, 12), Wall(3.65, -30, 3.65, 12), Wall(-4, 10.5, 4, 10.5)}, -4, -30, 4,
      12);
  const PlanResult r = Plan(map, Hatch(), {0, 5, 0}, BayGoal(0, -18, {kPi}));
  ASSERT_TRUE(r.found);
  const auto parts = SplitAtCusps(r.path);
  ASSERT_EQ(static_cast<int>(parts.size()), Cusps(r.path) + 1);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    for (const PathPoint& p : parts[i]) EXPECT_EQ(p.direction, parts[i].front().direction);
    if (i > 0) {
      EXPECT_NE(parts[i].front().direction, parts[i - 1].front().direction);
      EXPECT_DOUBLE_EQ(parts[i].front().pose.x, parts[i - 1].back().pose.x) << "parts meet";
    }
  }
}

}  // namespace
