#pragma once
// A push button. `onClick` fires when a pointer that pressed it is released over it;
// `onPointerDown` fires when the first pointer presses it and `onPointerUp` when the last one lets
// go, which is how the HUD's pedals know they are held (a finger and the W key together are one
// hold). The release is reported even when the button turned non-interactable in between, so a
// held pedal is never left stuck.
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
