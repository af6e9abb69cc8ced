/*
 * Shows an icon at the screen's edge for an object that is out of view. Start finds the camera and
 * canvas and makes the icon; each Update then projects the object to the screen, clamps the result
 * inside the edge buffer and, when off screen, moves it clear of buttons and wheels before showing
 * and turning it. The position passes between these steps in iconScreenPos_, in screen pixels, and
 * is divided by the canvas scale only when written to the icon. The list of controls is cached and
 * gathered again when the engine's object set changes.
 */
#include "presentation/target_indicator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/scene/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/steering_wheel.h"

namespace game {

void TargetIndicator::Start() {
  mainCamera = engine::Camera::main();
  mainCanvas = engine::Engine::Current().FindObjectOfType<engine::Canvas>();
  InstainateTargetIcon();
}

void TargetIndicator::InstainateTargetIcon() {
  // Without a camera to map through or a canvas to draw on there is nothing to show; the icon
  // is not made, so the per-frame step does nothing.
  if (!mainCamera || !mainCanvas) {
    engine::Debug::LogError("TargetIndicator on '" + gameObject()->name + "' needs a " +
                            (mainCamera ? "canvas" : "main camera") + " in the scene");
    return;
  }
  engine::GameObject* go = engine::Engine::Current().CreateGameObject(
      gameObject()->name + ": OTI icon", gameObject()->scene(),
      std::make_unique<engine::RectTransform>());
  auto* rect = static_cast<engine::RectTransform*>(go->transform());
  rect->SetParent(mainCanvas->transform(), true);
  // Placed by screen pixels from the canvas's bottom-left corner.
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->localScale = m_targetIconScale;
  m_icon = rect;
  auto* image = go->AddComponent<engine::Image>();
  image->sprite = m_targetIconOnScreen;
  if (image->sprite) image->SetNativeSize();
  m_iconImage = image;
}

void TargetIndicator::Update() {
  if (m_icon) UpdateTargetIconPosition();
}

void TargetIndicator::UpdateTargetIconPosition() {
  engine::Camera* cam = mainCamera.get();
  engine::Canvas* canvas = mainCanvas.get();
  engine::RectTransform* icon = m_icon.get();
  engine::Image* image = m_iconImage.get();
  if (!cam || !canvas || !icon || !image) return;
  // Hidden first, so that the return below and the on-screen case need no hiding of their own;
  // only the off-screen branch shows it again.
  icon->gameObject()->SetActive(false);

  const engine::Vec3 target = transform()->position();
  const engine::Vec3 p = cam->WorldToViewportPoint(target);
  m_outOfScreen = p.x > 1 || p.y > 1 || p.x < 0 || p.y < 0;

  const engine::Vec3 s = cam->WorldToScreenPoint(target);
  const engine::Vec2 screen = canvas->screenSize();
  const float b = m_edgeBuffer;
  // std::clamp needs its lower bound not above the upper. On a screen 100 wide with a buffer of 60
  // the upper bound would be 40, so it is raised to 60.
  iconScreenPos_ = {std::clamp(s.x, b, std::max(b, screen.x - b)),
                    std::clamp(s.y, b, std::max(b, screen.y - b)), s.z};
  const float scale = canvas->scaleFactor();
  if (m_outOfScreen && !KeepClearOfControls(screen, scale)) return;  // nowhere free: not shown
  // Anchored positions are in canvas units: pixel 960 at a scale of 2 becomes 480.
  if (scale > 0) icon->anchoredPosition = {iconScreenPos_.x / scale, iconScreenPos_.y / scale};

  if (m_outOfScreen) {
    icon->gameObject()->SetActive(true);
    image->sprite = m_targetIconOffScreen;
    if (PointTarget) {
      const engine::Vec3 l = cam->transform()->InverseTransformPoint(target);
      // The sprite points left at zero. A target to the right gives atan2(1, 0) = 90 and so -180,
      // a half turn; one straight above gives 0 and so -90, which turns left into up.
      iconAngle_ = -std::atan2(l.x, l.y) * engine::kRad2Deg - 90.0f;
      icon->localRotation = engine::Quat::Euler(0, 0, iconAngle_);
    }
  } else {
    iconAngle_ = 0;
    icon->localRotation = engine::Quat::Identity();
    image->sprite = m_targetIconOnScreen;
  }
}

namespace {

bool Overlaps(const engine::UiRect& a, const engine::UiRect& b) {
  // Strict comparisons, so rectangles that only touch do not count as overlapping.
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// A point on the border of `r` at distance `t` along it, anticlockwise from the bottom-left.
engine::Vec2 AlongBorder(const engine::UiRect& r, float t) {
  const float w = r.width, h = r.height, perimeter = 2 * (w + h);
  // Wraps any distance into one lap, negative ones too: with a perimeter of 300, -10 becomes 290.
  t -= perimeter * std::floor(t / perimeter);
  if (t < w) return {r.x + t, r.y};
  if ((t -= w) < h) return {r.xMax(), r.y + t};
  if ((t -= h) < w) return {r.xMax() - t, r.yMax()};
  return {r.x, r.yMax() - (t - w)};
}

// Where along the border of `r` the point nearest to `p` on it lies.
float BorderPlace(const engine::UiRect& r, engine::Vec2 p) {
  // The inverse of AlongBorder. For a 100 by 50 rectangle at the origin, (30, 50) lies on the top
  // edge and gives 100 + 50 + 70 = 220, which AlongBorder maps back to (30, 50).
  const float x = std::clamp(p.x, r.x, r.xMax()), y = std::clamp(p.y, r.y, r.yMax());
  const float toLeft = x - r.x, toRight = r.xMax() - x, toBottom = y - r.y, toTop = r.yMax() - y;
  const float least = std::min({toLeft, toRight, toBottom, toTop});
  if (least == toBottom) return x - r.x;
  if (least == toRight) return r.width + (y - r.y);
  if (least == toTop) return r.width + r.height + (r.xMax() - x);
  return 2 * r.width + r.height + (r.yMax() - y);
}

}  // namespace

// Uses m_icon unchecked; the caller has already tested it.
bool TargetIndicator::KeepClearOfControls(engine::Vec2 screen, float scale) {
  engine::RectTransform* icon = m_icon.get();
  // The arrow turns, so it is kept clear as the square its turning sweeps.
  const float side = std::max(std::fabs(icon->sizeDelta.x * icon->localScale.x),
                              std::fabs(icon->sizeDelta.y * icon->localScale.y)) *
                     scale * 1.4143f;
  controls_.clear();
  const float gap = 6 * scale;
  auto add = [&](engine::RectTransform* rt) {
    engine::Canvas* root = rt ? rt->rootCanvas() : nullptr;
    if (!root || !root->isActiveAndEnabled()) return;
    const engine::UiRect r = rt->CanvasBounds();
    // The control's own canvas gives the scale, as it need not be the icon's canvas. Bounds are
    // brought to screen pixels before they are compared.
    const float k = root->scaleFactor();
    controls_.push_back(
        {r.x * k - gap, r.y * k - gap, r.width * k + 2 * gap, r.height * k + 2 * gap});
  };
  if (engine::Engine::Current().objectSetVersion() != controlsVersion_) GatherControls();
  for (const engine::Ref<engine::RectTransform>& ref : controlRects_) {
    engine::RectTransform* rt = ref.get();
    // The cached list includes inactive controls, so activity is tested on each call.
    if (rt && rt->gameObject()->activeInHierarchy() && !rt->gameObject()->IsDestroyRequested())
      add(rt);
  }
  auto clear = [&](engine::Vec2 c) {
    const engine::UiRect box{c.x - side / 2, c.y - side / 2, side, side};
    for (const engine::UiRect& r : controls_)
      if (Overlaps(box, r)) return false;
    return true;
  };
  const engine::Vec2 at{iconScreenPos_.x, iconScreenPos_.y};
  if (clear(at)) return true;
  // Slide along the screen's edge, the nearer way first, to the closest free place.
  const float b = std::max(m_edgeBuffer, side / 2);
  const engine::UiRect border{b, b, std::max(0.0f, screen.x - 2 * b),
                              std::max(0.0f, screen.y - 2 * b)};
  const float start = BorderPlace(border, at), perimeter = 2 * (border.width + border.height);
  const float step = std::max(4.0f, side / 8);
  // Both directions are tried at each distance, so half the perimeter covers the whole border.
  for (float d = 0; d <= perimeter / 2; d += step) {
    for (float t : {start + d, start - d}) {
      const engine::Vec2 p = AlongBorder(border, t);
      if (clear(p)) {
        iconScreenPos_.x = p.x;
        iconScreenPos_.y = p.y;
        return true;
      }
    }
  }
  return false;
}

void TargetIndicator::GatherControls() {
  engine::Engine& engine = engine::Engine::Current();
  // Noted so that later calls skip the search until the object set changes.
  controlsVersion_ = engine.objectSetVersion();
  controlRects_.clear();
  for (engine::GameObject* go : engine.AllObjects())
    for (const auto& c : go->components())
      if (auto* s = dynamic_cast<engine::Selectable*>(c.get()))
        controlRects_.emplace_back(s->rectTransform());
      else if (auto* w = dynamic_cast<engine::SteeringWheel*>(c.get()))
        controlRects_.emplace_back(w->rectTransform());
}

void TargetIndicator::OnDestroy() {
  // The icon sits under the canvas, not under this object, so it has to be destroyed explicitly.
  if (engine::RectTransform* icon = m_icon.get()) engine::Destroy(icon->gameObject());
}

}  // namespace game
