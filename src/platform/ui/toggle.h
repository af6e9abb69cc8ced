#pragma once
// An on/off switch (sound, music, vibration). A click flips it; `graphic` (the check mark) shows
// only while it is on; `onValueChanged` fires with the new value on every change made by a click
// or SetIsOn, never by SetIsOnWithoutNotify (used to show a stored setting).
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
  VH_COMPONENT(Toggle)
 public:
  bool isOn = true;
  Ref<Graphic> graphic;
  Event onValueChanged;

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEventData& e) override;
  void OnEnable() override;
  void Update() override;

 private:
  void ShowGraphic();
};

}  // namespace engine
