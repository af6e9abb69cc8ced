#pragma once
// Overlap tests of the 2D trigger layer: circles and rotated boxes in the ground plane.
#include "platform/engine/math.h"

namespace engine::physics {

/// A circle or a box placed in the plane. Boxes turn by `angle` degrees: their local x axis
/// points along (cos angle, sin angle).
struct PlacedShape2D {
  bool circle = true;
  Vec2 center{};
  float radius = 0.5f;           ///< circle
  Vec2 halfExtents{0.5f, 0.5f};  ///< box
  float angle = 0.0f;            ///< box, degrees
};

/// True when the two shapes share area (touching edges do not count).
bool Overlaps(const PlacedShape2D& a, const PlacedShape2D& b);

}  // namespace engine::physics
