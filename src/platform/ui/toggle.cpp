/*
 * Keeps the check mark in step with the switch, whether a click, a call or a direct write changed
 * it.
 */
#include "platform/ui/toggle.h"

#include "platform/engine/registry.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  // Stored before the event fires, so a listener that sets the same value again returns at once.
  isOn = on;
  ShowGraphic();
  onValueChanged.Invoke(MethodArg(on));
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::Update() {
  Selectable::Update();
  ShowGraphic();  // game code may write isOn directly
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get(); g && g->enabled() != isOn) g->set_enabled(isOn);
}

}  // namespace engine
