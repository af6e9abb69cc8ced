#pragma once
// Pointer events and the interfaces that receive them. A widget or a game component implements
// the interfaces it cares about; the event system looks for a receiver on the object under the
// pointer and then up its parents, and calls every enabled component of the first object that
// has one.
#include "platform/engine/math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  /// -1 is the mouse, 0.. are touch fingers; hotkeys and scripts use ids of their own.
  int pointerId = 0;
  /// Screen pixels, origin top-left, y down.
  Vec2 position;
  /// Movement since the previous event of this pointer, screen pixels.
  Vec2 delta;
  Vec2 pressPosition;
  /// The object that took the press (nullptr before it is known).
  GameObject* pointerPress = nullptr;
  /// The topmost raycast target under the pointer now.
  GameObject* pointerCurrentRaycast = nullptr;
  bool dragging = false;
  /// Held by a key or a game-controller button rather than a finger or the mouse.
  bool fromHotkey = false;
  /// Mouse wheel turn (notches; y up is away from the player), for IScrollHandler.
  Vec2 scrollDelta;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};
/// The mouse wheel turned over the object.
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& e) = 0;
};
/// The event system's selection (the focused input field) moved to or away from an object.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace engine
