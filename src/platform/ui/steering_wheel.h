#pragma once
// The on-screen steering wheel. A finger (or the mouse) turns it by dragging round its pivot; it
// stops at `maximumSteeringAngle` either way and, once let go, turns back to the centre at
// `wheelReleasedSpeed`. While it is off centre it holds the virtual axis `axisName` at
// angle / maximum (-1 full left .. 1 full right); back at the centre it lets the axis go, so the
// keyboard and the controller's stick steer again.
#include <string>

#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_behaviour.h"

namespace engine {

class SteeringWheel : public UIBehaviour,
                      public IPointerDownHandler,
                      public IDragHandler,
                      public IPointerUpHandler {
  VH_COMPONENT(SteeringWheel)
 public:
  /// Degrees either way.
  float maximumSteeringAngle = 200;
  /// Degrees per second on the way back to the centre.
  float wheelReleasedSpeed = 350;
  std::string axisName = "Horizontal";

  /// Degrees, clockwise positive (turning right).
  float angle() const { return angle_; }
  /// angle / maximum, -1..1.
  float value() const;
  bool isHeld() const { return held_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void Update() override;
  void OnDisable() override;

 private:
  /// Counter-clockwise angle on screen of `screenPos` about the wheel's pivot; false when the
  /// point is too close to the pivot to have a direction.
  bool PointerAngle(Vec2 screenPos, float& degrees) const;
  void Apply();

  float angle_ = 0;
  float lastPointerAngle_ = 0;
  bool hasPointerAngle_ = false;
  bool held_ = false;
  int pointerId_ = 0;
  bool holdingAxis_ = false;
};

}  // namespace engine
