#pragma once
// Plain 2D values of the UI: rectangles and affine maps. Canvas space has its origin at the
// bottom-left of the screen, x right and y up, in canvas units (pixels divided by the canvas
// scale factor). Screen space is pixels with the origin at the top-left and y down, as the
// window and the overlay renderer use it.
#include <cmath>

#include "platform/engine/math.h"

namespace engine {

/// Axis-aligned rectangle: `x`, `y` is the minimum corner.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const UiRect&) const = default;
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vec2 size() const { return {width, height}; }
  /// Half-open on the maximum edges so two touching rectangles never both contain a point.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x < xMax() && p.y < yMax();
  }
};

/// The axis-aligned bounds of four corners.
inline UiRect BoundsOf(const Vec2 (&c)[4]) {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = p.x < x0 ? p.x : x0;
    x1 = p.x > x1 ? p.x : x1;
    y0 = p.y < y0 ? p.y : y0;
    y1 = p.y > y1 ? p.y : y1;
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

/// p' = (a*x + c*y + tx, b*x + d*y + ty).
struct UiAffine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// this after `o`: (this * o)(p) == this(o(p)).
  UiAffine operator*(const UiAffine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  float Determinant() const { return a * d - b * c; }
  /// Axis-aligned bounds of `r` mapped by this.
  UiRect ApplyBounds(const UiRect& r) const {
    Vec2 c[4] = {Apply({r.x, r.y}), Apply({r.xMax(), r.y}), Apply({r.x, r.yMax()}),
                 Apply({r.xMax(), r.yMax()})};
    return BoundsOf(c);
  }
  /// The inverse map; identity when this one collapses the plane (a zero scale).
  UiAffine Inverse() const {
    float det = Determinant();
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  /// Counter-clockwise rotation of the x axis, degrees.
  float RotationDegrees() const { return std::atan2(b, a) * kRad2Deg; }
  Vec2 Scale() const {
    float sx = std::sqrt(a * a + b * b);
    return {sx, sx > 0 ? Determinant() / sx : 0};
  }

  static UiAffine Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static UiAffine Scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  /// Counter-clockwise by `degrees` about the origin.
  static UiAffine Rotation(float degrees) {
    float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
};

}  // namespace engine
