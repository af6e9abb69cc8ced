/*
 * Turns pointer motion round the wheel's pivot into a wheel angle and a held input axis. A press
 * records the pointer's direction, each drag adds the change since the last one, and Update
 * unwinds the angle after release. Every path that changes the angle ends in Apply, which rotates
 * the transform and holds or releases the axis.
 */
#include "platform/ui/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace engine {

float SteeringWheel::value() const {
  if (maximumSteeringAngle <= 0) return 0;
  return std::clamp(angle_ / maximumSteeringAngle, -1.0f, 1.0f);
}

bool SteeringWheel::PointerAngle(Vec2 screenPos, float& degrees) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  Canvas* canvas = rt->rootCanvas();
  Vec2 pivot = rt->CanvasPivot();
  if (canvas) pivot = canvas->CanvasToScreen(pivot);
  float dx = screenPos.x - pivot.x, dy = pivot.y - screenPos.y;  // screen y runs down
  // Within 2 pixels of the pivot a tiny movement swings the direction, so no angle is given.
  if (dx * dx + dy * dy < 4.0f) return false;
  degrees = std::atan2(dy, dx) * kRad2Deg;
  return true;
}

void SteeringWheel::OnPointerDown(const PointerEventData& e) {
  if (held_) return;  // one hand on the wheel; other fingers are for the pedals
  held_ = true;
  pointerId_ = e.pointerId;
  hasPointerAngle_ = PointerAngle(e.position, lastPointerAngle_);
}

void SteeringWheel::OnDrag(const PointerEventData& e) {
  if (!held_ || e.pointerId != pointerId_) return;
  float a = 0;
  if (!PointerAngle(e.position, a)) return;
  if (hasPointerAngle_) {
    // Takes the short way round where atan2 wraps: from 179 to -179 the difference is -358, which
    // becomes 2 and not almost a full turn.
    float turn = std::remainder(a - lastPointerAngle_, 360.0f);
    // Counter-clockwise pointer motion turns the wheel left.
    angle_ = std::clamp(angle_ - turn, -maximumSteeringAngle, maximumSteeringAngle);
  }
  lastPointerAngle_ = a;
  hasPointerAngle_ = true;
  Apply();
}

void SteeringWheel::OnPointerUp(const PointerEventData& e) {
  if (!held_ || e.pointerId != pointerId_) return;
  held_ = false;
  Apply();
}

void SteeringWheel::Update() {
  if (!held_ && angle_ != 0) {
    float step = wheelReleasedSpeed * Time::deltaTime();
    angle_ = angle_ > 0 ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
  }
  Apply();
}

void SteeringWheel::OnDisable() {
  UIBehaviour::OnDisable();
  held_ = false;
  angle_ = 0;
  Apply();
}

void SteeringWheel::Apply() {
  if (RectTransform* rt = rectTransform()) rt->SetLocalEulerAngles({0, 0, -angle_});
  Engine* eng = Engine::TryCurrent();
  if (!eng) return;
  // A held wheel keeps the axis even at angle 0; holdingAxis_ limits the release to once per hold.
  if (held_ || angle_ != 0) {
    eng->input().HoldAxis(axisName, value());
    holdingAxis_ = true;
  } else if (holdingAxis_) {
    eng->input().ReleaseAxis(axisName);
    holdingAxis_ = false;
  }
}

}  // namespace engine
