#pragma once
// Plane geometry of the planner, in the ground plane of the game's world: x to the right, z
// forward, and a heading h (radians) points along (sin h, cos h), so a growing heading turns the
// car from +z towards +x, as a growing yaw does in the game. Metres throughout.
#include <cmath>
#include <numbers>

namespace game::autopilot {

inline constexpr double kPi = std::numbers::pi;

/// A car pose: the position of its reference point and its heading.
struct Pose {
  double x = 0;
  double z = 0;
  double heading = 0;  ///< radians
};

/// The angle in (-pi, pi].
inline double WrapAngle(double a) {
  a = std::fmod(a + kPi, 2 * kPi);
  if (a <= 0) a += 2 * kPi;
  return a - kPi;
}

/// A rectangle in the ground plane: its centre, half extents along its own axes, and its
/// heading (its local +z runs along (sin h, cos h)).
struct OrientedBox {
  double cx = 0, cz = 0;
  double halfX = 0, halfZ = 0;
  double heading = 0;

  /// The corner of (sx, sz) in {-1, 1}.
  void Corner(int sx, int sz, double& x, double& z) const {
    const double s = std::sin(heading), c = std::cos(heading);
    // Local +x is (cos h, -sin h), local +z is (sin h, cos h).
    x = cx + sx * halfX * c + sz * halfZ * s;
    z = cz - sx * halfX * s + sz * halfZ * c;
  }
  /// True when (x, z) lies inside (edges included).
  bool Contains(double x, double z) const {
    const double s = std::sin(heading), c = std::cos(heading);
    const double dx = x - cx, dz = z - cz;
    const double lx = dx * c - dz * s, lz = dx * s + dz * c;
    return std::fabs(lx) <= halfX && std::fabs(lz) <= halfZ;
  }
};

/// A rectangle with its heading's sine and cosine worked out once: the search tests thousands
/// of poses against the same obstacles, and the trigonometry was most of its time.
struct BoxFrame {
  double cx = 0, cz = 0;
  double halfX = 0, halfZ = 0;
  double s = 0, c = 1;  ///< sin and cos of the heading

  BoxFrame() = default;
  explicit BoxFrame(const OrientedBox& b)
      : cx(b.cx),
        cz(b.cz),
        halfX(b.halfX),
        halfZ(b.halfZ),
        s(std::sin(b.heading)),
        c(std::cos(b.heading)) {}

  /// The smallest axis-aligned rectangle around it.
  void Extent(double& x0, double& z0, double& x1, double& z1) const {
    const double ex = halfX * std::fabs(c) + halfZ * std::fabs(s);
    const double ez = halfX * std::fabs(s) + halfZ * std::fabs(c);
    x0 = cx - ex, x1 = cx + ex;
    z0 = cz - ez, z1 = cz + ez;
  }
};

/// Separating-axis test of two rectangles: true when they overlap (touching counts).
bool Overlap(const BoxFrame& a, const BoxFrame& b);
inline bool Overlap(const OrientedBox& a, const OrientedBox& b) {
  return Overlap(BoxFrame(a), BoxFrame(b));
}

}  // namespace game::autopilot

namespace game::autopilot {

/// One pose of a planned path with the way the car moves through it.
struct PathPoint {
  Pose pose;
  int direction = 1;     ///< 1 forwards, -1 backwards
  double curvature = 0;  ///< heading change per metre driven forwards (positive: the
                         ///< heading grows), whichever way the car goes
};

}  // namespace game::autopilot
