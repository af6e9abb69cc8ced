#include "presentation/target_indicator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/scene/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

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
  icon->gameObject()->SetActive(false);

  const engine::Vec3 target = transform()->position();
  const engine::Vec3 p = cam->WorldToViewportPoint(target);
  m_outOfScreen = p.x > 1 || p.y > 1 || p.x < 0 || p.y < 0;

  const engine::Vec3 s = cam->WorldToScreenPoint(target);
  const engine::Vec2 screen = canvas->screenSize();
  const float b = m_edgeBuffer;
  iconScreenPos_ = {std::clamp(s.x, b, std::max(b, screen.x - b)),
                    std::clamp(s.y, b, std::max(b, screen.y - b)), s.z};
  const float scale = canvas->scaleFactor();
  if (scale > 0) icon->anchoredPosition = {iconScreenPos_.x / scale, iconScreenPos_.y / scale};

  if (m_outOfScreen) {
    icon->gameObject()->SetActive(true);
    image->sprite = m_targetIconOffScreen;
    if (PointTarget) {
      const engine::Vec3 l = cam->transform()->InverseTransformPoint(target);
      iconAngle_ = -std::atan2(l.x, l.y) * engine::kRad2Deg - 90.0f;
      icon->localRotation = engine::Quat::Euler(0, 0, iconAngle_);
    }
  } else {
    iconAngle_ = 0;
    icon->localRotation = engine::Quat::Identity();
    image->sprite = m_targetIconOnScreen;
  }
}

void TargetIndicator::OnDestroy() {
  if (engine::RectTransform* icon = m_icon.get()) engine::Destroy(icon->gameObject());
}

}  // namespace game
