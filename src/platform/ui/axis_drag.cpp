/*
 * Holds a named input axis for as long as one pointer presses the object. A press claims the
 * pointer and sets the axis to 0, drag events set its value, LateUpdate returns it to 0, and
 * release or disabling hands it back through Let.
 */
#include "platform/ui/axis_drag.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

void AxisDrag::OnPointerDown(const PointerEventData& e) {
  if (e.fromHotkey || pointer_ != kNone) return;
  pointer_ = e.pointerId;
  // Kept apart from axisName, so renaming the axis during a drag still releases the one being
  // held.
  heldName_ = axisName;
  Engine::Current().input().HoldAxis(heldName_, 0);
}

void AxisDrag::OnDrag(const PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  UiSystem* ui = UiSystem::Find();
  RectTransform* rt = rectTransform();
  float scale = ui && rt ? std::max(1e-3f, ui->ScaleOf(*rt)) : 1.0f;
  // With a scale of 2, a move of 12 pixels is 6 canvas units, and 6 / 12 gives 0.5.
  float value = std::clamp(e.delta.x / scale / std::max(1e-3f, unitsForFullAxis), -1.0f, 1.0f);
  Engine::Current().input().HoldAxis(heldName_, value);
}

void AxisDrag::OnPointerUp(const PointerEventData& e) {
  if (e.pointerId == pointer_) Let();
}

void AxisDrag::LateUpdate() {
  // The frame has read this drag; a pointer that does not move on turns nothing.
  if (pointer_ != kNone) Engine::Current().input().HoldAxis(heldName_, 0);
}

void AxisDrag::OnDisable() {
  UIBehaviour::OnDisable();
  if (pointer_ != kNone) Let();
}

void AxisDrag::Let() {
  Engine::Current().input().ReleaseAxis(heldName_);
  pointer_ = kNone;
}

}  // namespace engine
