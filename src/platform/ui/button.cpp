#include "platform/ui/button.h"

namespace engine {

void Button::OnPointerDown(const PointerEventData& e) {
  if (TakePress(e.pointerId)) onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& e) {
  if (ReleasePress(e.pointerId)) onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  Press();
}

void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace engine
