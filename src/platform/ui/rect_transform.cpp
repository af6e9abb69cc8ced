/*
 * Works out where a UI rectangle lies by walking up to the root canvas and composing one affine
 * per level on the way back. Nothing is cached: each Layout call repeats the walk, so changed
 * anchors or sizes show in the next query. The setters run the same formulas backwards, solving
 * for sizeDelta and anchoredPosition so that a wanted edge, size or canvas position comes out.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"

namespace engine {

namespace {
Vec2 Mix(Vec2 a, Vec2 b, Vec2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // Keeps overwriting the result on the way up, so the outermost canvas wins over nested ones.
  for (const Transform* t = this; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

UiAffine RectTransform::LocalToParent(const RectLayout& parent) const {
  float pw = parent.rect.width, ph = parent.rect.height;
  // The reference point lies between the anchors at the pivot's fraction. A parent with x -100 and
  // width 200, anchors 0 and 1 and pivot 0.5 give -100 + 200 * 0.5 = 0.
  Vec2 anchorRef{parent.rect.x + pw * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
                 parent.rect.y + ph * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
  // Factors are multiplied on the right, so a point is scaled first, then turned, then moved;
  // another order would scale or turn the offset too.
  UiAffine m = UiAffine::Translation(anchorRef + anchoredPosition);
  // Most widgets neither turn nor scale; they skip the trigonometry.
  if (!(localRotation == Quat::Identity())) {
    // The angle is read from where the x axis lands: (0, 1) gives 90 degrees.
    Vec3 xAxis = localRotation * Vec3::Right();
    m = m * UiAffine::Rotation(std::atan2(xAxis.y, xAxis.x) * kRad2Deg);
  }
  if (localScale.x != 1 || localScale.y != 1)
    m = m * UiAffine::Scaling({localScale.x, localScale.y});
  return m;
}

RectLayout RectTransform::LayoutIn(const RectLayout& parent) const {
  // Anchors 0 and 1 in a parent 200 wide with sizeDelta.x -50 give 150; equal anchors leave
  // sizeDelta alone.
  float w = parent.rect.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  float h = parent.rect.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  RectLayout out;
  out.rect = {-pivot.x * w, -pivot.y * h, w, h};
  out.toCanvas = parent.toCanvas * LocalToParent(parent);
  return out;
}

RectLayout RectTransform::Layout() const {
  // The root canvas ends the recursion and supplies its own layout, so anchors set on that object
  // have no effect.
  if (auto* canvas = gameObject()->GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
    return canvas->RootLayout();
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) return LayoutIn(p->Layout());
  return LayoutIn(RectLayout{});
}

void RectTransform::GetCanvasCorners(Vec2 out[4]) const {
  RectLayout l = Layout();
  const UiRect& r = l.rect;
  out[0] = l.toCanvas.Apply({r.x, r.y});
  out[1] = l.toCanvas.Apply({r.x, r.yMax()});
  out[2] = l.toCanvas.Apply({r.xMax(), r.yMax()});
  out[3] = l.toCanvas.Apply({r.xMax(), r.y});
}

UiRect RectTransform::CanvasBounds() const {
  Vec2 c[4];
  GetCanvasCorners(c);
  return BoundsOf(c);
}

Vec2 RectTransform::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
          anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vec2 v) {
  // Read the opposite corner before changing anything, since it depends on both fields written
  // below. With pivot 0.5, size 100 and position 0 it is 50; moving the minimum to -30 gives size
  // 80 and position 10, which still ends at 50.
  Vec2 max = offsetMax();
  sizeDelta = max - v;
  anchoredPosition = v + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 min = offsetMin();
  sizeDelta = v - min;
  anchoredPosition = min + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  UiRect parentRect;
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) parentRect = p->rect();
  if (axis == RectAxis::Horizontal)
    sizeDelta.x = size - parentRect.width * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - parentRect.height * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (!worldPositionStays) {
    Transform::SetParent(newParent, false);
    return;
  }
  // Must be taken before the base call, because Layout follows the new parent afterwards.
  RectLayout before = Layout();
  Vec2 pivotOnCanvas = before.toCanvas.Apply({0, 0});
  // The base keeps the world rotation and lossy scale, so the rectangle keeps its own size.
  Transform::SetParent(newParent, true);
  // The anchored values are still untouched here, so a refused move leaves the layout as it was.
  if (parent() != newParent) return;  // refused (a cycle)
  RectLayout parentLayout;
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) parentLayout = p->Layout();
  // Brings the old canvas position of the pivot into the new parent's space, where the anchors are
  // measured.
  Vec2 local = parentLayout.toCanvas.Inverse().Apply(pivotOnCanvas);
  float pw = parentLayout.rect.width, ph = parentLayout.rect.height;
  // Inverts the size formula of LayoutIn: the new parent's anchored span is taken off the old
  // size.
  sizeDelta = {before.rect.width - pw * (anchorMax.x - anchorMin.x),
               before.rect.height - ph * (anchorMax.y - anchorMin.y)};
  Vec2 anchorRef =
      Vec2{parentLayout.rect.x, parentLayout.rect.y} +
      Vec2{pw * Mix(anchorMin, anchorMax, pivot).x, ph * Mix(anchorMin, anchorMax, pivot).y};
  anchoredPosition = local - anchorRef;
}

}  // namespace engine
