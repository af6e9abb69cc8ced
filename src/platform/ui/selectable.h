#pragma once
// The base of the widgets a player presses: a button, a toggle, an input field. It tints its
// target graphic by state (normal, highlighted under the mouse, pressed, disabled) and ignores
// pointers while it is not interactable (its own flag and every canvas group above).
#include <vector>

#include "platform/engine/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_behaviour.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class Transition { None, ColorTint };

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  /// The graphic tinted by state; the first graphic on the same object when not set.
  Ref<Graphic> targetGraphic;

  /// Its own flag and every canvas group above allow it.
  bool IsInteractable() const;
  SelectionState currentState() const;
  /// Pointers holding it down right now (fingers, the mouse, hotkeys).
  int pressCount() const { return static_cast<int>(pressed_.size()); }
  bool IsPressedBy(int pointerId) const;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Derived widgets call this when they override Update: the tint follows `interactable`.
  void Update() override;

 protected:
  /// True when the press of `pointerId` was taken (so its release is reported too).
  bool TakePress(int pointerId);
  /// True when `pointerId` had pressed it; forgets the press.
  bool ReleasePress(int pointerId);
  void ApplyTint();

 private:
  std::vector<int> pressed_;
  std::vector<int> hovering_;
};

}  // namespace engine
