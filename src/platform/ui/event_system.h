#pragma once
// Routes pointers to widgets. Every pointer (the mouse, each finger, each held hotkey) is tracked
// on its own, so a thumb can hold the accelerator while another finger turns the wheel. A press
// goes to the topmost raycast target under the pointer and then up its parents to the first
// object with a handler; the release always reaches the object that took the press, even when
// the pointer has left it; a click follows only when the release is over the same object.
//
// Calls take effect at once. The window layer calls them between frames (or from its system's
// BeginFrame) with screen pixels, origin top-left, y down.
#include <list>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/ui/pointer_events.h"

namespace engine {

class UiSystem;
class GameObject;

class EventSystem {
 public:
  static constexpr int kMousePointer = -1;

  explicit EventSystem(UiSystem& ui) : ui_(ui) {}

  void PointerDown(int pointerId, Vec2 screenPos);
  void PointerMove(int pointerId, Vec2 screenPos);
  void PointerUp(int pointerId, Vec2 screenPos);
  /// Lets go without a click (a touch the system cancelled, the window losing focus).
  void PointerCancel(int pointerId);
  void CancelAll();

  /// The mouse wheel turned by `notches` with the pointer at `screenPos`: the nearest
  /// IScrollHandler under it hears of it.
  void Scroll(Vec2 screenPos, Vec2 notches);
  /// The press of `pointerId` turned into something else (a swipe): its release clicks nothing.
  void CancelClick(int pointerId);

  /// Holds pointer `pointerId` on `go` itself, whatever lies over it (hotkeys).
  void PressObject(int pointerId, GameObject* go);
  /// Lets go of a pointer held with PressObject; a click follows if `go` is still active.
  void ReleaseObject(int pointerId);

  bool IsHeld(int pointerId) const;
  /// The object that took the press of a held pointer, nullptr if none.
  GameObject* PressTarget(int pointerId) const;
  int heldCount() const;

  /// The selected object (a focused input field); selecting sends OnDeselect to the old one and
  /// OnSelect to the new one.
  GameObject* selected() const { return selected_.get(); }
  void SetSelected(GameObject* go);

 private:
  struct Pointer {
    int id = 0;
    Vec2 position;
    Vec2 pressPosition;
    Ref<GameObject> hit;    // under the pointer now
    Ref<GameObject> press;  // took the press
    Ref<GameObject> click;  // would take a click
    Ref<GameObject> drag;
    Ref<GameObject> fixed;  // PressObject's object: no raycasts
    bool down = false;
    bool dragging = false;
  };
  Pointer* Get(int id);
  const Pointer* Get(int id) const;
  PointerEventData DataFor(const Pointer& p, Vec2 delta = {}) const;
  void Press(Pointer& p, GameObject* hit, bool select);
  void Release(Pointer& p, GameObject* hit, bool allowClick);
  void Hover(Pointer& p, GameObject* hit);
  void Forget(int id);

  UiSystem& ui_;
  // A list, so a handler that adds a pointer leaves the ones being served where they are.
  std::list<Pointer> pointers_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
};

}  // namespace engine
