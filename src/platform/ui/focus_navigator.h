#pragma once
// Keyboard and game-controller focus for the screens that carry a FocusScope. Each frame the UI
// system lists the selectables of the topmost scope with their places on screen; the navigator
// keeps one of them focused, moves the focus by position (arrows, D-pad) or in reading order
// (Tab, Shift+Tab), and names the objects that the press keys (Enter, Space, A) and the back
// keys (Backspace, B) hold down: the UI system presses them like hotkeys, so a key press is a
// pointer press and release on the widget, with its tint and its click.
//
// A pointer press moves the focus to the pressed selectable and hides the ring until the next
// navigation key: mouse and touch players see no ring, keyboard players always do.
#include <array>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/object.h"
#include "platform/ui/focus_scope.h"
#include "platform/ui/pad_buttons.h"
#include "platform/ui/ui_geometry.h"

namespace engine {

class GameObject;
class Selectable;
class RectTransform;

/// A selectable the focus can reach, as the UI system found it this frame.
struct Focusable {
  Selectable* selectable = nullptr;
  /// The nearest scope above it (or on its own object).
  FocusScope* scope = nullptr;
  /// Axis-aligned bounds in screen pixels.
  UiRect bounds;
  /// The selectable's object: reads empty once destroyed, so a press after a screen went away
  /// never reaches into what it held.
  Ref<GameObject> object;
};

/// A scroll view (or anything that shows part of its children) that brings a focused child
/// into view.
class IRevealHandler {
 public:
  virtual ~IRevealHandler() = default;
  virtual void OnRevealChild(RectTransform& child) = 0;
};

enum class FocusMove { Up, Down, Left, Right, Next, Previous };

class FocusNavigator {
 public:
  /// Bookkeeping by the scopes.
  void AddScope(FocusScope* s);
  void RemoveScope(FocusScope* s);
  bool hasScopes() const { return !scopes_.empty(); }

  /// One frame: `found` lists the focusables of every scope and `top` is the topmost scope
  /// (nullptr when none is shown). `fieldHasKeys` is true when an input field took this frame's
  /// keys before navigation saw them.
  void Update(const Input& input,
              const std::array<bool, static_cast<size_t>(PadButton::Count)>& pad,
              std::vector<Focusable>& found, FocusScope* top, bool fieldHasKeys);

  /// Moves the focus as a key would (scripts and tests use it too); false if it stayed.
  bool Move(FocusMove m);
  /// A pointer pressed `go`: the focus goes to the selectable on it or above it, the ring hides.
  void PointerPressed(GameObject* go);
  /// Focuses `go` (a selectable of the top scope) and shows the ring.
  void Focus(GameObject* go);

  GameObject* focused() const { return focused_.get(); }
  FocusScope* topScope() const { return top_.get(); }
  /// The ring shows after a navigation key, until the next pointer press.
  bool ringVisible() const { return ringVisible_ && focused_.get() != nullptr; }
  /// Objects the press keys and the back keys hold down now (nullptr when none).
  GameObject* pressHeld() const { return pressHeld_.get(); }
  GameObject* backHeld() const { return backHeld_.get(); }
  /// True when hotkeys of widgets outside the top scope must rest.
  bool IsRestingHotkeysOf(const GameObject& go) const;

  void Clear();

 private:
  const Focusable* Find(const GameObject* go) const;
  const Focusable* Initial(FocusScope& scope) const;
  void SetFocus(const Focusable* f, bool fromKeys);

  std::vector<FocusScope*> scopes_;
  /// The focusables of the top scope this frame.
  std::vector<Focusable> items_;
  Ref<FocusScope> top_;
  Ref<GameObject> focused_;
  UiRect lastBounds_;
  bool hasLastBounds_ = false;
  bool ringVisible_ = false;
  Ref<GameObject> pressHeld_;
  Ref<GameObject> backHeld_;
  std::array<bool, static_cast<size_t>(PadButton::Count)> padBefore_{};
};

/// True when `go` is `ancestor` or lies below it.
bool IsWithin(const GameObject& go, const GameObject& ancestor);

}  // namespace engine
