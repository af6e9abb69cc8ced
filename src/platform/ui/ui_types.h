#pragma once
// Enumerations the widgets, the draw list and the data files share.

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// Sliced keeps the sprite's borders (corners) at their size and stretches the rest.
enum class ImageType { Simple, Filled, Sliced };

/// Origins: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top; Radial360 0 bottom /
/// 1 right / 2 top / 3 left.
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Widths of a sliced sprite's edges.
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool operator==(const SliceBorder&) const = default;
  constexpr bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

}  // namespace engine
