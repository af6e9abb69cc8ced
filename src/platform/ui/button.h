#pragma once
// A push button. `onClick` fires when a pointer that pressed it is released over it;
// `onPointerDown` and `onPointerUp` fire as it is pressed and let go, which is how the HUD's
// pedals know they are held. A pointer-up is reported for every pointer-down the button reported,
// even when it turned non-interactable in between, so a held pedal is never left stuck.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  VH_COMPONENT(Button)
 public:
  Event onClick;
  Event onPointerDown;
  Event onPointerUp;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  /// Clicks it from code (a script), if it is interactable and active.
  void Press();
};

}  // namespace engine
