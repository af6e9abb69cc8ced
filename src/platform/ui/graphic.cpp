/*
 * Turns a rectangle in an object's own space into a draw command in screen pixels. Add splits the
 * toScreen matrix into a centre, two axis scales and an angle, so the command holds an unrotated
 * rectangle and a separate rotation.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color operator*(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color Graphic::drawColor() const {
  return color * tint_;
}

bool Graphic::HitTest(Vec2 local, const RectLayout& layout) const {
  return layout.rect.Contains(local);
}

UiDrawCommand& UiDrawContext::Add(UiDrawKind kind, const UiRect& local, Color color,
                                  const Component* source) {
  UiDrawCommand& cmd = list.Add();
  cmd.kind = kind;
  cmd.source = source;
  Vec2 center = toScreen.Apply(local.center());
  // Lengths of the mapped x and y axes, so a rotation does not change the size. At a scale of 2, a
  // 100 by 40 rectangle becomes 200 by 80 around its mapped centre.
  float sx = std::sqrt(toScreen.a * toScreen.a + toScreen.b * toScreen.b);
  float sy = std::sqrt(toScreen.c * toScreen.c + toScreen.d * toScreen.d);
  float w = local.width * sx, h = local.height * sy;
  cmd.rect = {center.x - w * 0.5f, center.y - h * 0.5f, w, h};
  // Screen y runs down, so the x axis's angle flips sign to read counter-clockwise on screen.
  float degrees = toScreen.b == 0 ? 0.0f : -std::atan2(toScreen.b, toScreen.a) * kRad2Deg;
  // Angles under 0.0001 degrees count as none, so rounding noise does not mark an upright
  // rectangle as rotated.
  cmd.rotation = std::fabs(degrees) < 1e-4f ? 0.0f : degrees;
  color.a *= alpha;
  cmd.color = color;
  return cmd;
}

UiRect UiDrawContext::ScreenBounds(const UiRect& local) const {
  return toScreen.ApplyBounds(local);
}

float UiDrawContext::verticalScale() const {
  return std::sqrt(toScreen.c * toScreen.c + toScreen.d * toScreen.d);
}

}  // namespace engine

namespace engine {

float UiDrawContext::horizontalScale() const {
  return std::sqrt(toScreen.a * toScreen.a + toScreen.b * toScreen.b);
}

}  // namespace engine
