#include "autopilot/planner/geometry.h"

#include <initializer_list>

namespace game::autopilot {

namespace {

// Half the extent of `b` projected on the unit axis (ax, az).
double Radius(const OrientedBox& b, double ax, double az) {
  const double s = std::sin(b.heading), c = std::cos(b.heading);
  return b.halfX * std::fabs(ax * c - az * s) + b.halfZ * std::fabs(ax * s + az * c);
}

}  // namespace

bool Overlap(const OrientedBox& a, const OrientedBox& b) {
  const double dx = b.cx - a.cx, dz = b.cz - a.cz;
  for (const OrientedBox* box : {&a, &b}) {
    const double s = std::sin(box->heading), c = std::cos(box->heading);
    const double axes[2][2] = {{c, -s}, {s, c}};
    for (const auto& ax : axes) {
      const double distance = std::fabs(dx * ax[0] + dz * ax[1]);
      if (distance > Radius(a, ax[0], ax[1]) + Radius(b, ax[0], ax[1])) return false;
    }
  }
  return true;
}

}  // namespace game::autopilot
