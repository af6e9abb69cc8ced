#include "autopilot/planner/geometry.h"

#include <initializer_list>

namespace game::autopilot {

namespace {

// Half the extent of `b` projected on the unit axis (ax, az).
double Radius(const BoxFrame& b, double ax, double az) {
  return b.halfX * std::fabs(ax * b.c - az * b.s) + b.halfZ * std::fabs(ax * b.s + az * b.c);
}

}  // namespace

bool Overlap(const BoxFrame& a, const BoxFrame& b) {
  const double dx = b.cx - a.cx, dz = b.cz - a.cz;
  for (const BoxFrame* box : {&a, &b}) {
    const double axes[2][2] = {{box->c, -box->s}, {box->s, box->c}};
    for (const auto& ax : axes) {
      const double distance = std::fabs(dx * ax[0] + dz * ax[1]);
      if (distance > Radius(a, ax[0], ax[1]) + Radius(b, ax[0], ax[1])) return false;
    }
  }
  return true;
}

}  // namespace game::autopilot
