/*
 * Reports a hold shared by several pointers once, firing as the press count leaves 0 and as it
 * returns there, while clicks are gated separately in Press.
 */
#include "platform/ui/button.h"

namespace engine {

void Button::OnPointerDown(const PointerEventData& e) {
  bool wasHeld = pressCount() > 0;
  if (TakePress(e.pointerId) && !wasHeld) onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& e) {
  if (ReleasePress(e.pointerId) && pressCount() == 0) onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  Press();
}

void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace engine
