#pragma once
// A touch area that turns a sideways drag into a named input axis (the showroom's "Horizontal",
// which the keys and the left stick also drive): while a pointer drags across it, the axis
// follows the drag's speed, from -1 to 1; it reads 0 while the pointer holds still, and the keys
// and the stick take over again once it lets go. Put it on an object with a raycast target (a
// transparent image) behind the screen's buttons.
#include <string>

#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_behaviour.h"

namespace engine {

class AxisDrag : public UIBehaviour,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
  VH_COMPONENT(AxisDrag)
 public:
  std::string axisName = "Horizontal";
  /// Canvas units of drag in one frame that give the full axis.
  float unitsForFullAxis = 12;

  bool isDragging() const { return pointer_ != kNone; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  static constexpr int kNone = -100000;
  void Let();
  int pointer_ = kNone;
  std::string heldName_;
};

}  // namespace engine
