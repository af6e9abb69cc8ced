/*
 * Tracks which pointers hold and hover over a widget, derives its state from them and tints the
 * target graphic to match. Handlers edit the two id lists and then call ApplyTint, which works the
 * state out afresh instead of storing it. Derived widgets can use the results of TakePress and
 * ReleasePress to tell whether a press counted.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"

namespace engine {

namespace {
bool Erase(std::vector<int>& v, int id) {
  auto it = std::find(v.begin(), v.end(), id);
  if (it == v.end()) return false;
  v.erase(it);
  return true;
}
}  // namespace

bool Selectable::IsInteractable() const {
  return interactable && GroupState::At(*gameObject()).interactable;
}

// Order is priority: disabled hides a press, and a press hides hovering.
SelectionState Selectable::currentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (!pressed_.empty()) return SelectionState::Pressed;
  if (!hovering_.empty()) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

bool Selectable::IsPressedBy(int pointerId) const {
  return std::find(pressed_.begin(), pressed_.end(), pointerId) != pressed_.end();
}

bool Selectable::TakePress(int pointerId) {
  if (!IsInteractable()) return false;
  // Each id is stored once, so pressCount counts pointers and one release clears the press.
  if (!IsPressedBy(pointerId)) pressed_.push_back(pointerId);
  ApplyTint();
  return true;
}

bool Selectable::ReleasePress(int pointerId) {
  // Works while not interactable too, so a press taken before the widget was disabled still ends.
  bool had = Erase(pressed_, pointerId);
  ApplyTint();
  return had;
}

void Selectable::OnPointerDown(const PointerEventData& e) {
  TakePress(e.pointerId);
}

void Selectable::OnPointerUp(const PointerEventData& e) {
  ReleasePress(e.pointerId);
}

void Selectable::OnPointerEnter(const PointerEventData& e) {
  // Hovering is recorded even while disabled, so the highlight appears as soon as the widget
  // becomes interactable under a resting mouse.
  if (std::find(hovering_.begin(), hovering_.end(), e.pointerId) == hovering_.end())
    hovering_.push_back(e.pointerId);
  ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData& e) {
  Erase(hovering_, e.pointerId);
  ApplyTint();
}

void Selectable::Awake() {
  if (!targetGraphic.WasSet()) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  UIBehaviour::OnEnable();
  ApplyTint();
}

void Selectable::OnDisable() {
  UIBehaviour::OnDisable();
  // Forgets held pointers, or the widget would come back pressed if the release happened while it
  // was off.
  pressed_.clear();
  hovering_.clear();
  ApplyTint();
}

void Selectable::Update() {
  // The public flag and the groups above can change without a call here, so the state is checked
  // every frame.
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  if (transition != Transition::ColorTint) {
    // Clears a tint left over from before the transition was switched.
    g->SetTint(Color::White());
    return;
  }
  Color c = colors.normalColor;
  switch (currentState()) {
    case SelectionState::Normal:
      c = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  // The multiplier also scales alpha, and each channel stops at 1: 0.78 * 1.5 becomes 1, while
  // alpha 0.5 becomes 0.75.
  float m = colors.colorMultiplier;
  g->SetTint({std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
              std::min(1.0f, c.a * m)});
}

}  // namespace engine
