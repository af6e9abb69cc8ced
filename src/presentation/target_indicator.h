#pragma once
// Keeps an arrow at the edge of the screen pointing towards its object while that object is off
// screen. The icon lives under the scene's first canvas and goes with the indicator. It never
// covers a control (a button or switch of any canvas): where one is in the way it slides along
// the edge to the nearest free place, and with no free place it is not shown.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/ui/ui_geometry.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace game {

class TargetIndicator : public engine::Behaviour {
  VH_COMPONENT(TargetIndicator)
 public:
  engine::Ref<engine::Camera> mainCamera;     // taken at start
  engine::Ref<engine::Canvas> mainCanvas;     // taken at start
  engine::Ref<engine::Image> m_iconImage;     // run-time
  engine::Ref<engine::RectTransform> m_icon;  // run-time
  std::shared_ptr<engine::Sprite> m_targetIconOnScreen;
  /// Drawn pointing to the left at zero rotation.
  std::shared_ptr<engine::Sprite> m_targetIconOffScreen;
  /// Screen pixels kept between the icon and the screen edges.
  float m_edgeBuffer = 0;
  engine::Vec3 m_targetIconScale;
  bool PointTarget = true;
  bool m_outOfScreen = false;  // run-time

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void InstainateTargetIcon();
  void UpdateTargetIconPosition();

  /// Where the icon was put last, screen pixels from the bottom-left (z: metres in front).
  engine::Vec3 IconScreenPosition() const { return iconScreenPos_; }
  /// The arrow's turn about z, degrees (0 while on screen).
  float IconAngle() const { return iconAngle_; }

 private:
  /// Moves iconScreenPos_ off the controls; false when no place on the edge is free.
  bool KeepClearOfControls(engine::Vec2 screen, float scale);
  /// Every button, switch and wheel, active or not, gathered again only when objects were
  /// created or freed: searching the whole scene each frame cost more than the rest of the HUD.
  void GatherControls();
  std::vector<engine::Ref<engine::RectTransform>> controlRects_;
  std::uint64_t controlsVersion_ = UINT64_MAX;
  std::vector<engine::UiRect> controls_;  // screen pixels, kept for its capacity
  engine::Vec3 iconScreenPos_;
  float iconAngle_ = 0;
};

}  // namespace game
