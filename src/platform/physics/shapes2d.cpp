/*
 * Decides whether two placed shapes overlap by choosing a test for their kinds. Two circles
 * compare centre distance with the sum of radii, a circle and a box use the box point nearest the
 * circle, and two boxes look for an axis that separates them. Distances are compared squared,
 * which saves the square root.
 */
#include "platform/physics/shapes2d.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

float Dot2(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

struct Frame {
  Vec2 x, y;  // the box's local axes in the plane
};

Frame FrameOf(float angleDeg) {
  float a = angleDeg * kDeg2Rad;
  float c = std::cos(a), s = std::sin(a);
  return {{c, s}, {-s, c}};
}

bool CircleCircle(const PlacedShape2D& a, const PlacedShape2D& b) {
  Vec2 d = a.center - b.center;
  float r = a.radius + b.radius;
  return Dot2(d, d) < r * r;
}

bool CircleBox(const PlacedShape2D& circle, const PlacedShape2D& box) {
  Frame f = FrameOf(box.angle);
  Vec2 d = circle.center - box.center;
  float lx = Dot2(d, f.x), ly = Dot2(d, f.y);
  // In the box's own axes, clamping the centre gives the nearest point of the box. A centre inside
  // is its own nearest point, at distance 0. Half extents must not be negative.
  float cx = std::clamp(lx, -box.halfExtents.x, box.halfExtents.x);
  float cy = std::clamp(ly, -box.halfExtents.y, box.halfExtents.y);
  float dx = lx - cx, dy = ly - cy;
  return dx * dx + dy * dy < circle.radius * circle.radius;
}

// Half the width of a box seen along `axis`.
float Reach(const PlacedShape2D& box, const Frame& f, Vec2 axis) {
  // A box with half extents 1 and 1 turned by 45 degrees reaches about 1.41 along x.
  return box.halfExtents.x * std::fabs(Dot2(f.x, axis)) +
         box.halfExtents.y * std::fabs(Dot2(f.y, axis));
}

bool BoxBox(const PlacedShape2D& a, const PlacedShape2D& b) {
  Frame fa = FrameOf(a.angle), fb = FrameOf(b.angle);
  Vec2 d = b.center - a.center;
  // Separating axes: the two axes of each box.
  for (Vec2 axis : {fa.x, fa.y, fb.x, fb.y}) {
    if (std::fabs(Dot2(d, axis)) >= Reach(a, fa, axis) + Reach(b, fb, axis)) return false;
  }
  return true;
}

}  // namespace

bool Overlaps(const PlacedShape2D& a, const PlacedShape2D& b) {
  if (a.circle && b.circle) return CircleCircle(a, b);
  if (a.circle) return CircleBox(a, b);
  if (b.circle) return CircleBox(b, a);
  return BoxBox(a, b);
}

}  // namespace engine::physics
