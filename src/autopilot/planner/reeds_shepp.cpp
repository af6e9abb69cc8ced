/*
 * Finds the shortest curve of full-lock turns and straights, forwards or backwards, between two
 * poses, and samples it. ShortestCurve moves the goal into the start's frame in units of the
 * radius and lets Collector run the solvers with their mirror images. A solver either refuses or
 * gives three lengths t, u and v, from which a curve's three to five pieces are built. The
 * candidates are then scaled to metres and driven with Drive, and the shortest that arrives is
 * kept. SampleCurve turns the result into path points.
 */
#include "autopilot/planner/reeds_shepp.h"

#include <array>
#include <cmath>

namespace game::autopilot {

namespace {

// The formulas work on a unit turning radius in a frame where the start is the origin facing
// +u; the goal is (x, y, phi) there. A word's pieces are given in units of that radius (for
// turns: the angle turned). Each family is also used mirrored in time (the goal seen driving
// backwards) and in the steering (the goal seen from the other side).
constexpr double kZero = 1e-9;

// The result lies from -pi to pi: 3.5 becomes -2.78. The solvers read its sign as the driving
// direction of a turn.
double Mod2Pi(double a) {
  double v = std::fmod(a, 2 * kPi);
  if (v < -kPi) {
    v += 2 * kPi;
  } else if (v > kPi) {
    v -= 2 * kPi;
  }
  return v;
}

void Polar(double x, double y, double& r, double& theta) {
  r = std::sqrt(x * x + y * y);
  theta = std::atan2(y, x);
}

// Shared by the two four-turn families: from the middle turns u and v it finds the first turn tau
// and the last one omega. The sign of t2 tells which of two opposite angles is the right one.
void TauOmega(double u, double v, double xi, double eta, double phi, double& tau, double& omega) {
  const double delta = Mod2Pi(u - v), a = std::sin(u) - std::sin(delta),
               b = std::cos(u) - std::cos(delta) - 1;
  const double t1 = std::atan2(eta * a - xi * b, xi * a + eta * b);
  const double t2 = 2 * (std::cos(delta) - std::cos(v) - std::cos(u)) + 3;
  tau = t2 < 0 ? Mod2Pi(t1 + kPi) : Mod2Pi(t1);
  omega = Mod2Pi(tau - u + v - phi);
}

// A goal straight ahead at (5, 0, 0) gives u = 5 and t = v = 0. The kZero slack accepts turns that
// rounding has pushed just below zero.
bool LpSpLp(double x, double y, double phi, double& t, double& u, double& v) {
  Polar(x - std::sin(phi), y - 1 + std::cos(phi), u, t);
  if (t < -kZero) return false;
  v = Mod2Pi(phi - t);
  return v >= -kZero;
}

bool LpSpRp(double x, double y, double phi, double& t, double& u, double& v) {
  double u1, t1;
  Polar(x + std::sin(phi), y - 1 - std::cos(phi), u1, t1);
  u1 *= u1;
  // u1 is squared by now. Turning circles whose centres are less than 2 apart have no tangent
  // crossing between them, and the root below would be of a negative number.
  if (u1 < 4) return false;
  u = std::sqrt(u1 - 4);
  t = Mod2Pi(t1 + std::atan2(2, u));
  v = Mod2Pi(t - phi);
  return t >= -kZero && v >= -kZero;
}

bool LpRmL(double x, double y, double phi, double& t, double& u, double& v) {
  double u1, theta;
  Polar(x - std::sin(phi), y - 1 + std::cos(phi), u1, theta);
  // A middle circle of radius 1 can touch both turning circles only if their centres are at most 4
  // apart.
  if (u1 > 4) return false;
  u = -2 * std::asin(0.25 * u1);
  t = Mod2Pi(theta + 0.5 * u + kPi);
  v = Mod2Pi(phi - t + u);
  // v is not tested: the last turn may go either way.
  return t >= -kZero && u <= kZero;
}

bool LpRupLumRm(double x, double y, double phi, double& t, double& u, double& v) {
  const double xi = x + std::sin(phi), eta = y - 1 - std::cos(phi);
  const double rho = 0.25 * (2 + std::sqrt(xi * xi + eta * eta));
  // Past 1 the arc cosine has no value; this family reaches goals whose turning circles have
  // centres at most 2 apart.
  if (rho > 1) return false;
  u = std::acos(rho);
  TauOmega(u, -u, xi, eta, phi, t, v);
  return t >= -kZero && v <= kZero;
}

bool LpRumLumRp(double x, double y, double phi, double& t, double& u, double& v) {
  const double xi = x + std::sin(phi), eta = y - 1 - std::cos(phi);
  const double rho = (20 - xi * xi - eta * eta) / 16;
  if (rho < 0 || rho > 1) return false;
  u = -std::acos(rho);
  if (u < -0.5 * kPi) return false;
  TauOmega(u, u, xi, eta, phi, t, v);
  return t >= -kZero && v >= -kZero;
}

bool LpRmSmLm(double x, double y, double phi, double& t, double& u, double& v) {
  double rho, theta;
  Polar(x - std::sin(phi), y - 1 + std::cos(phi), rho, theta);
  if (rho < 2) return false;
  const double r = std::sqrt(rho * rho - 4);
  // The straight is driven backwards, so u must not be positive: r has to be at least 2, apart
  // from the slack.
  u = 2 - r;
  t = Mod2Pi(theta + std::atan2(r, -2));
  v = Mod2Pi(phi - 0.5 * kPi - t);
  return t >= -kZero && u <= kZero && v <= kZero;
}

bool LpRmSmRm(double x, double y, double phi, double& t, double& u, double& v) {
  const double xi = x + std::sin(phi), eta = y - 1 - std::cos(phi);
  double rho, theta;
  // Passing (-eta, xi) turns the vector by a quarter turn, so theta already is the first turn.
  Polar(-eta, xi, rho, theta);
  if (rho < 2) return false;
  t = theta;
  u = 2 - rho;
  v = Mod2Pi(t + 0.5 * kPi - phi);
  return t >= -kZero && u <= kZero && v <= kZero;
}

bool LpRmSLmRp(double x, double y, double phi, double& t, double& u, double& v) {
  const double xi = x + std::sin(phi), eta = y - 1 - std::cos(phi);
  double rho, theta;
  Polar(xi, eta, rho, theta);
  if (rho < 2) return false;
  u = 4 - std::sqrt(rho * rho - 4);
  // The straight between the two quarter turns runs backwards, which needs rho to be at least
  // sqrt(20), about 4.47.
  if (u > kZero) return false;
  t = Mod2Pi(std::atan2((4 - u) * xi - 2 * eta, -2 * xi + (u - 4) * eta));
  v = Mod2Pi(t - phi);
  return t >= -kZero && v >= -kZero;
}

using Family = bool (*)(double, double, double, double&, double&, double&);
constexpr Steer L = Steer::Left, R = Steer::Right, S = Steer::Straight;

// Gathers the candidates of all families for one goal, with lengths in radii. They are neither
// sorted nor checked here.
struct Collector {
  double x, y, phi;
  std::vector<Curve> found;

  // `word` gives the pieces' steering as found with the family's own frame; `lengths` maps
  // (t, u, v) to the pieces. `flip` mirrors time (all lengths negated); `reflect` mirrors
  // the steering.
  template <std::size_t N, class Lengths>
  void Try(Family f, double fx, double fy, double fphi, bool flip, bool reflect,
           const std::array<Steer, N>& word, Lengths lengths) {
    double t, u, v;
    // A solver that refuses may leave some of t, u and v unset, so they are read only after it
    // succeeds.
    if (!f(fx, fy, fphi, t, u, v)) return;
    const std::array<double, N> ls = lengths(t, u, v);
    Curve c;
    for (std::size_t i = 0; i < N; ++i) {
      Steer s = word[i];
      // The steering's number doubles as the sign of the curvature, so negating it swaps left and
      // right and leaves straight as it is.
      if (reflect) s = static_cast<Steer>(-static_cast<int>(s));
      c.pieces.push_back({s, flip ? -ls[i] : ls[i]});
    }
    found.push_back(std::move(c));
  }

  // The four mirror images of a family at (x, y, phi) or its backwards view.
  template <std::size_t N, class Lengths>
  void All(Family f, double px, double py, double pphi, const std::array<Steer, N>& word,
           Lengths lengths) {
    Try(f, px, py, pphi, false, false, word, lengths);
    // Negating all lengths of a curve that reaches (-x, y, -phi) makes it reach (x, y, phi); this
    // is why the solver is asked for the mirrored goal.
    Try(f, -px, py, -pphi, true, false, word, lengths);
    Try(f, px, -py, -pphi, false, true, word, lengths);
    Try(f, -px, -py, pphi, true, true, word, lengths);
  }

  void Run() {
    // The goal for the same curve driven from its other end. The pieces then come out in reverse
    // order, which vut and cscc undo.
    const double xb = x * std::cos(phi) + y * std::sin(phi);
    const double yb = x * std::sin(phi) - y * std::cos(phi);
    auto tuv = [](double t, double u, double v) { return std::array<double, 3>{t, u, v}; };
    auto vut = [](double t, double u, double v) { return std::array<double, 3>{v, u, t}; };
    // CSC
    All(LpSpLp, x, y, phi, std::array{L, S, L}, tuv);
    All(LpSpRp, x, y, phi, std::array{L, S, R}, tuv);
    // CCC
    All(LpRmL, x, y, phi, std::array{L, R, L}, tuv);
    All(LpRmL, xb, yb, phi, std::array{L, R, L}, vut);
    // CCCC
    All(LpRupLumRm, x, y, phi, std::array{L, R, L, R}, [](double t, double u, double v) {
      // The two middle turns are equally long, but the car changes direction between them.
      return std::array<double, 4>{t, u, -u, v};
    });
    All(LpRumLumRp, x, y, phi, std::array{L, R, L, R}, [](double t, double u, double v) {
      return std::array<double, 4>{t, u, u, v};
    });
    // CCSC and its backwards view CSCC
    const double h = 0.5 * kPi;
    // The turn next to the straight is a fixed quarter turn in reverse, so three unknowns describe
    // four pieces.
    auto ccsc = [h](double t, double u, double v) { return std::array<double, 4>{t, -h, u, v}; };
    auto cscc = [h](double t, double u, double v) { return std::array<double, 4>{v, u, -h, t}; };
    All(LpRmSmLm, x, y, phi, std::array{L, R, S, L}, ccsc);
    All(LpRmSmRm, x, y, phi, std::array{L, R, S, R}, ccsc);
    All(LpRmSmLm, xb, yb, phi, std::array{L, S, R, L}, cscc);
    All(LpRmSmRm, xb, yb, phi, std::array{R, S, R, L}, cscc);
    // CCSCC
    All(LpRmSLmRp, x, y, phi, std::array{L, R, S, L, R}, [h](double t, double u, double v) {
      return std::array<double, 5>{t, -h, u, -h, v};
    });
  }
};

}  // namespace

double Curve::Length() const {
  double sum = 0;
  for (const CurvePiece& p : pieces) sum += std::fabs(p.length);
  return sum;
}

// Convenience form for callers without the sine and cosine of the heading at hand.
Pose Drive(const Pose& p, double curvature, double length) {
  return Drive(p, std::sin(p.heading), std::cos(p.heading), curvature, length);
}

// s and c must be those of p.heading. From the origin at heading 0, a curvature of 0.25 over 2 pi
// metres turns a quarter and ends at (4, 4).
Pose Drive(const Pose& p, double s, double c, double curvature, double length) {
  // The arc formula divides by the curvature, so a straight needs its own case.
  if (std::fabs(curvature) < 1e-12) return {p.x + length * s, p.z + length * c, p.heading};
  const double h1 = p.heading + curvature * length;
  return {p.x + (c - std::cos(h1)) / curvature, p.z + (std::sin(h1) - s) / curvature,
          WrapAngle(h1)};
}

std::optional<Curve> ShortestCurve(const Pose& from, const Pose& to, double radius) {
  // Our (x, z, h) is the formulas' (v, u, phi): the same plane with its axes named the other
  // way round, so a left turn there is a growing heading here.
  const double du = to.z - from.z, dv = to.x - from.x;
  const double c = std::cos(from.heading), s = std::sin(from.heading);
  // With radius 4, a goal 8 m straight ahead becomes (2, 0, 0).
  Collector col{(du * c + dv * s) / radius,
                (-du * s + dv * c) / radius,
                WrapAngle(to.heading - from.heading),
                {}};
  col.Run();
  std::optional<Curve> best;
  for (Curve& curve : col.found) {
    double length = 0;
    for (CurvePiece& p : curve.pieces) {
      // Turns in radians and straights in radii both become metres by this one factor.
      p.length *= radius;
      length += std::fabs(p.length);
    }
    // Skips the costlier check by driving when the curve could not win anyway.
    if (best && length >= best->Length()) continue;
    // A candidate counts only if it really ends at the goal.
    Pose end = from;
    for (const CurvePiece& p : curve.pieces)
      end = Drive(end, static_cast<int>(p.steer) / radius, p.length);
    // With a radius of 3.8 m the end may be off by about 0.5 mm.
    if (std::hypot(end.x - to.x, end.z - to.z) > 1e-4 * (1 + radius) ||
        std::fabs(WrapAngle(end.heading - to.heading)) > 1e-4)
      continue;
    best = std::move(curve);
  }
  return best;
}

// Appends to out without clearing it. The poses are those of the point that drives the curve, so
// the caller converts them if it wants another one.
void SampleCurve(const Pose& from, const Curve& curve, double radius, double step,
                 std::vector<PathPoint>& out) {
  Pose at = from;
  int lastDirection = 1;
  for (const CurvePiece& p : curve.pieces)
    if (std::fabs(p.length) > 1e-9) {
      // The first point takes the direction of the first piece with a real length, so it does not
      // look like a cusp.
      lastDirection = p.length < 0 ? -1 : 1;
      break;
    }
  out.push_back({at, lastDirection, 0});
  for (const CurvePiece& p : curve.pieces) {
    // An empty piece would still give one sample, a repeated pose whose direction could pass for a
    // cusp.
    if (std::fabs(p.length) < 1e-9) continue;
    const double k = static_cast<int>(p.steer) / radius;
    const int dir = p.length < 0 ? -1 : 1;
    // Rounding up keeps the spacing at or below step: 1.1 m at 0.25 gives 5 samples 0.22 m apart.
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(p.length) / step)));
    const Pose start = at;
    for (int i = 1; i <= n; ++i) {
      // Each sample is driven from the start of the piece, so rounding errors do not add up and
      // the last one falls on its end.
      at = Drive(start, k, p.length * i / n);
      out.push_back({at, dir, k});
    }
  }
}

}  // namespace game::autopilot
