// Reeds-Shepp curves: each one found must end at its goal and be no longer than any other way
// there; the metric is symmetric, so a missing or wrong family shows as a mismatch between the
// two directions or a curve longer than a hand-made one.
#include <gtest/gtest.h>

#include <random>

#include "autopilot/planner/reeds_shepp.h"

namespace {

using game::autopilot::Curve;
using game::autopilot::kPi;
using game::autopilot::Pose;
using game::autopilot::ShortestCurve;

Pose EndOf(const Pose& from, const Curve& c, double radius) {
  std::vector<game::autopilot::PathPoint> samples;
  game::autopilot::SampleCurve(from, c, radius, 0.1, samples);
  return samples.back().pose;
}

TEST(ReedsShepp, KnownShortestCurves) {
  struct Case {
    Pose to;
    double length;
    const char* what;
  };
  const double r = 4;
  const Case cases[] = {
      {{0, 10, 0}, 10, "straight ahead"},
      {{0, -7, 0}, 7, "straight back"},
      // A quarter turn to the right ends one radius along z and one across.
      {{r, r, kPi / 2}, r * kPi / 2, "a quarter turn"},
      {{-r, r, -kPi / 2}, r * kPi / 2, "a quarter turn the other way"},
      {{r, -r, -kPi / 2}, r * kPi / 2, "a quarter turn backwards"},
  };
  for (const Case& c : cases) {
    auto curve = ShortestCurve({0, 0, 0}, c.to, r);
    ASSERT_TRUE(curve) << c.what;
    EXPECT_NEAR(curve->Length(), c.length, 1e-6) << c.what;
  }
}

TEST(ReedsShepp, EveryCurveEndsAtItsGoalAndIsSymmetric) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> pos(-12, 12), ang(-kPi, kPi);
  const double r = 3.5;
  for (int i = 0; i < 2000; ++i) {
    const Pose a{pos(rng), pos(rng), ang(rng)}, b{pos(rng), pos(rng), ang(rng)};
    auto ab = ShortestCurve(a, b, r);
    auto ba = ShortestCurve(b, a, r);
    ASSERT_TRUE(ab && ba) << "case " << i;
    const Pose end = EndOf(a, *ab, r);
    EXPECT_NEAR(end.x, b.x, 1e-6) << i;
    EXPECT_NEAR(end.z, b.z, 1e-6) << i;
    EXPECT_NEAR(game::autopilot::WrapAngle(end.heading - b.heading), 0, 1e-6) << i;
    EXPECT_NEAR(ab->Length(), ba->Length(), 1e-6) << "case " << i;
    EXPECT_GE(ab->Length() + 1e-9, std::hypot(a.x - b.x, a.z - b.z)) << i;
  }
}

TEST(ReedsShepp, SideStepIsShorterThanTurningRound) {
  // Moving one car width sideways with the same heading: no more than an S of two arcs each
  // way, far shorter than driving a loop.
  const double r = 4;
  auto c = ShortestCurve({0, 0, 0}, {2, 0, 0}, r);
  ASSERT_TRUE(c);
  EXPECT_LT(c->Length(), 2 * r * kPi / 2);
  int cusps = 0;
  for (std::size_t i = 1; i < c->pieces.size(); ++i)
    if ((c->pieces[i].length < 0) != (c->pieces[i - 1].length < 0)) ++cusps;
  EXPECT_GE(cusps, 1) << "a pure side step needs the car to go both ways";
}

}  // namespace
