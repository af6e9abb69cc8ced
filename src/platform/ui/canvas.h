#pragma once
// A canvas is the root of a screen-space overlay: its rectangle is the whole screen in canvas
// units, and its widgets draw over every camera. The canvas scaler on the same object picks the
// scale factor from the screen size, so screens authored at 1920x1080 fit any window. Canvases
// draw in order of `sortingOrder`, equal orders in the order they were enabled; inside a canvas
// the hierarchy is the draw order (a parent before its children, earlier siblings first).
#include "platform/engine/component.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class UiSystem;

class Canvas : public Behaviour {
  VH_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;

  /// No canvas above this one: it owns its screen (a nested canvas lays out like any child).
  bool isRootCanvas() const;
  /// Screen pixels per canvas unit.
  float scaleFactor() const;
  /// Screen size in pixels (the UI system's; 1280x720 when there is none).
  Vec2 screenSize() const;
  /// The canvas rectangle's size in canvas units.
  Vec2 size() const;
  /// The layout of the canvas's own rect transform: the whole screen.
  RectLayout RootLayout() const;

  /// Canvas space (y up, canvas units) to screen pixels (y down) and back.
  Vec2 CanvasToScreen(Vec2 p) const;
  Vec2 ScreenToCanvas(Vec2 p) const;
  /// Own space of `layout` to screen pixels.
  UiAffine ToScreen(const RectLayout& layout) const;

  void OnEnable() override;
  void OnDisable() override;

  /// Enable order, kept by the UI system to break ties of sortingOrder.
  long long enableSerial = 0;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Behaviour {
  VH_COMPONENT(CanvasScaler)
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920, 1080};
  /// 0 follows the width, 1 the height; between, a logarithmic blend of both.
  float matchWidthOrHeight = 0;
  /// The scale under ConstantPixelSize.
  float scaleFactor = 1;

  /// Screen pixels per canvas unit for a screen of `screen` pixels.
  float ScaleFor(Vec2 screen) const;
};

/// Fades and gates a whole subtree: alpha multiplies every graphic below, `interactable` false
/// makes every selectable below ignore input, `blocksRaycasts` false lets pointers pass through.
class CanvasGroup : public Behaviour {
  VH_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Stops the groups above from affecting this subtree.
  bool ignoreParentGroups = false;
};

/// Folds the canvas groups of `go` and its parents (as the hierarchy walk does).
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// This state inside the groups on `go` itself.
  GroupState Enter(const GameObject& go) const;
  /// The state at `go`, folding every group from its root down.
  static GroupState At(const GameObject& go);
};

}  // namespace engine
