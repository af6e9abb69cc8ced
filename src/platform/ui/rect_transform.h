#pragma once
// The transform of every UI object. A rect transform places a rectangle inside its parent's
// rectangle: each edge follows an anchor (a fraction of the parent's size); the pivot is the point
// the rectangle is placed by, rotates about and scales about. With both anchors on one point the
// rectangle has the size `sizeDelta` and its pivot sits `anchoredPosition` away from that point;
// with anchors apart the rectangle stretches with the parent and `sizeDelta` is what it adds to
// the anchored span.
//
// Units are canvas units (screen pixels divided by the canvas scale factor), y up. The local
// rotation about z and the local scale (x, y) of the Transform apply about the pivot; the local
// position is not used by the layout.
#include "platform/engine/game_object.h"
#include "platform/ui/ui_geometry.h"

namespace engine {

class Canvas;

/// Where a rect transform sits, worked out from its parents.
struct RectLayout {
  /// The rectangle in the transform's own space: the pivot is the origin.
  UiRect rect;
  /// Own space to canvas space.
  UiAffine toCanvas;
};

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Transform {
  VH_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  /// The pivot's offset from the anchor reference point, canvas units.
  Vec2 anchoredPosition;
  /// Size added to the span between the anchors, canvas units.
  Vec2 sizeDelta;

  /// Works out the layout from the root canvas down.
  RectLayout Layout() const;
  /// The layout inside a parent that is laid out as `parent`.
  RectLayout LayoutIn(const RectLayout& parent) const;
  /// The rectangle in own space (pivot at the origin).
  UiRect rect() const { return Layout().rect; }
  /// Corners in canvas space: bottom-left, top-left, top-right, bottom-right.
  void GetCanvasCorners(Vec2 out[4]) const;
  /// Axis-aligned bounds of the corners in canvas space.
  UiRect CanvasBounds() const;
  /// The pivot in canvas space.
  Vec2 CanvasPivot() const { return Layout().toCanvas.Apply({0, 0}); }

  /// Lower-left corner relative to the lower-left anchor.
  Vec2 offsetMin() const;
  /// Upper-right corner relative to the upper-right anchor.
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  /// Makes the rectangle `size` long on `axis` with the current anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  /// With `worldPositionStays` the pivot keeps its place on the canvas and the rectangle its
  /// size and rotation; otherwise the anchored values stay and the place follows the new parent.
  void SetParent(Transform* newParent, bool worldPositionStays = true) override;

  /// The outermost canvas above (or on) this object; nullptr outside any canvas.
  Canvas* rootCanvas() const;
  /// Own space to its parent's space (translation to the pivot, rotation, scale).
  UiAffine LocalToParent(const RectLayout& parent) const;
};

}  // namespace engine
