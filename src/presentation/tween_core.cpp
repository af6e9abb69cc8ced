/*
 * Reads, steps and writes positions for the tween components, which call these functions in that
 * order on each moving frame and test arrival on the place read back. For a widget on a scaled
 * canvas the place is in screen pixels, converted to canvas units and then to the parent's space;
 * other objects use the world position.
 */
#include "presentation/tween_core.h"

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace game::tween {

namespace {
/// The widget and its canvas when `t` is laid out on one.
const engine::RectTransform* Widget(const engine::Transform& t, engine::Canvas** canvas) {
  auto* rt = dynamic_cast<const engine::RectTransform*>(&t);
  // MoveTo relies on this parent test: it casts the parent to RectTransform without checking
  // again.
  if (!rt || !dynamic_cast<const engine::RectTransform*>(rt->parent())) return nullptr;
  *canvas = rt->rootCanvas();
  // MoveTo divides by the scale factor, so a canvas scaled to 0 is treated as absent.
  return *canvas && (*canvas)->scaleFactor() > 0 ? rt : nullptr;
}
}  // namespace

engine::Vec3 PositionOf(const engine::Transform& t) {
  engine::Canvas* canvas = nullptr;
  const engine::RectTransform* rt = Widget(t, &canvas);
  if (!rt) return t.position();
  engine::Vec2 p = rt->CanvasPivot() * canvas->scaleFactor();
  return {p.x, p.y, 0};
}

void MoveTo(engine::Transform& t, engine::Vec3 p) {
  engine::Canvas* canvas = nullptr;
  const engine::RectTransform* widget = Widget(t, &canvas);
  if (!widget) {
    t.SetPosition(p);
    return;
  }
  auto& rt = const_cast<engine::RectTransform&>(*widget);
  // The anchored position lives in the parent's own space.
  const engine::UiAffine toParent =
      static_cast<const engine::RectTransform*>(rt.parent())->Layout().toCanvas.Inverse();
  const float s = canvas->scaleFactor();
  const engine::Vec2 want = toParent.Apply({p.x / s, p.y / s});
  const engine::Vec2 now = toParent.Apply(rt.CanvasPivot());
  // Shifting by a difference leaves anchors out of the sum. At scale 2, a target of (200, 100)
  // pixels is (100, 50) on the canvas; with the pivot at (90, 50) and an unscaled, unrotated
  // parent, the anchored position gains (10, 0).
  rt.anchoredPosition = rt.anchoredPosition + (want - now);
}

engine::Vec3 LinearStep(engine::Vec3 current, engine::Vec3 target, float factor) {
  return current + (target - current) * engine::Clamp01(factor);
}

engine::Vec3 SphericalStep(engine::Vec3 current, engine::Vec3 target, float factor) {
  return engine::Slerp(current, target, engine::Clamp01(factor));
}

bool ExactArrival(engine::Vec3 position, engine::Vec3 target) {
  return (position - target).SqrLength() < 1e-10f;
}

bool NearArrival(engine::Vec3 position, engine::Vec3 target) {
  return engine::Distance(position, target) < 0.1f;
}

void SwapTarget(engine::Vec3& targetPos, bool& targetSwich, engine::Vec3 finalTargetPos,
                engine::Vec3 startPosition) {
  targetPos = targetSwich ? startPosition : finalTargetPos;
  targetSwich = !targetSwich;
}

void ScheduleRandomStart(engine::Behaviour& b, float minDelay, float maxDelay) {
  b.Invoke("StartMovement", engine::Random::Current().Range(minDelay, maxDelay));
}

}  // namespace game::tween
