#pragma once
// Clips everything below it to its own rectangle, for drawing and for pointers: a scroll view's
// viewport shows one page of a long row of buttons and the hidden ones take no touches.
#include "platform/engine/component.h"

namespace engine {

class RectMask : public Behaviour {
  VH_COMPONENT(RectMask)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
