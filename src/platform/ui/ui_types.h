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

enum class ImageType { Simple, Filled };

/// Origins: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top; Radial360 0 bottom /
/// 1 right / 2 top / 3 left.
enum class FillMethod { Horizontal, Vertical, Radial360 };

}  // namespace engine
