#pragma once
// Marks a screen (a menu, a dialog) as one that keyboards and game controllers can work: while
// the screen is shown, the topmost focus scope owns the focus ring. Arrows, Tab and the D-pad move
// the ring between the screen's selectables by their place on screen, Enter, Space and the
// controller's A press the focused one, and Backspace and the controller's B press `backButton`.
// A modal scope (the default) also rests the hotkeys of the widgets outside it, so the keys of a
// screen under a dialog do nothing while the dialog is up.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/input.h"
#include "platform/engine/object.h"
#include "platform/ui/selectable.h"

namespace engine {

class FocusScope : public Behaviour {
  VH_COMPONENT(FocusScope)
 public:
  /// Pressed by Backspace and the controller's B; none leaves those keys unused.
  Ref<Selectable> backButton;
  /// Takes the focus when the screen comes up; else the selectable nearest the top left.
  Ref<Selectable> firstSelected;
  /// Keyboard keys the screen keeps for itself ("Left", "Right" where they turn a model).
  std::vector<std::string> passKeys;
  bool modal = true;

  /// Where the focus was when the scope last had it (a dialog over it closes: it goes back).
  Ref<GameObject> lastFocused;

  /// True when `k` is one of `passKeys`.
  bool Passes(KeyCode k) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<KeyCode> passCodes_;
};

}  // namespace engine
