/*
 * Turns raw pointer positions into enter, exit, down, up, click, drag and scroll calls on UI
 * objects. Each pointer has a record of what it hovers and which objects took its press, click and
 * drag; a press fills it, moves read it and a release clears it. Events go to the nearest parent
 * with a willing handler. Handlers can call back in and change the set of pointers, so records are
 * looked up again by id after calls. Pointers made by PressObject are tied to one object and
 * ignore screen movement.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "platform/engine/callback_guard.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {

// Only a Behaviour has an enabled flag to check; for other components the state of the object
// decides alone.
bool Receives(const GameObject& go, const Component* c) {
  if (!go.activeInHierarchy() || go.IsDestroyRequested()) return false;
  if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->enabled();
  return true;
}

template <class H>
bool HasHandler(const GameObject& go) {
  for (auto& c : go.components())
    if (dynamic_cast<H*>(c.get()) && Receives(go, c.get())) return true;
  return false;
}

/// The object under the pointer or its nearest parent with a receiver of H.
template <class H>
GameObject* FindHandler(GameObject* from) {
  for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
    if (HasHandler<H>(*t->gameObject())) return t->gameObject();
  return nullptr;
}

/// Calls every receiver of H on `go`. Handlers may add or destroy components, so the receivers
/// are collected first and checked again before each call.
/// The window's events reach game code here, outside the frame's steps: a handler that throws
/// costs one error line naming it, and the other receivers still hear of the event.
template <class H, class F>
void Execute(GameObject* go, F&& call) {
  if (!go) return;
  std::vector<Ref<Component>> targets;
  for (auto& c : go->components())
    if (dynamic_cast<H*>(c.get()) && Receives(*go, c.get())) targets.emplace_back(c.get());
  for (auto& r : targets) {
    // An earlier handler in this loop may have destroyed, disabled or deactivated this one.
    Component* c = r.get();
    if (!c || !Receives(*go, c)) continue;
    GuardCallback(
        [&] {
          return "UI: pointer handler of " + std::string(c->TypeName()) + " on '" + go->name + "'";
        },
        [&] { call(*dynamic_cast<H*>(c)); });
  }
}

std::vector<GameObject*> Chain(GameObject* go) {
  std::vector<GameObject*> out;
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    out.push_back(t->gameObject());
  return out;
}

bool Contains(const std::vector<GameObject*>& v, GameObject* g) {
  return std::find(v.begin(), v.end(), g) != v.end();
}

}  // namespace

EventSystem::Pointer* EventSystem::Get(int id) {
  for (auto& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

const EventSystem::Pointer* EventSystem::Get(int id) const {
  for (auto& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

void EventSystem::Forget(int id) {
  pointers_.remove_if([id](const Pointer& p) { return p.id == id; });
}

// The data is a snapshot, so handlers called with it all see the same values even if one of them
// changes the pointer's record.
PointerEventData EventSystem::DataFor(const Pointer& p, Vec2 delta) const {
  PointerEventData e;
  e.pointerId = p.id;
  e.position = p.position;
  e.delta = delta;
  e.pressPosition = p.pressPosition;
  e.pointerPress = p.press.get();
  e.pointerCurrentRaycast = p.hit.get();
  e.dragging = p.dragging;
  e.fromHotkey = p.fixed.WasSet();
  return e;
}

// Only the difference between the two parent chains is told. Moving from one child of a button to
// another sends the button neither exit nor enter, since it is in both chains. Exits run from the
// innermost object outwards and come before the enters.
void EventSystem::Hover(Pointer& p, GameObject* hit) {
  GameObject* old = p.hit.get();
  // Stored before any handler runs, so a nested call already sees the new object as hovered.
  p.hit = hit;
  if (old == hit) return;
  std::vector<GameObject*> before = Chain(old), after = Chain(hit);
  PointerEventData e = DataFor(p);
  for (GameObject* g : before)
    if (!Contains(after, g))
      Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  for (GameObject* g : after)
    if (!Contains(before, g))
      Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

// PressObject passes `select` as false, which leaves the current selection and focus alone.
void EventSystem::Press(Pointer& p, GameObject* hit, bool select) {
  p.down = true;
  p.dragging = false;
  p.pressPosition = p.position;
  if (select) {
    SetSelected(FindHandler<ISelectHandler>(hit));
    ui_.focus().PointerPressed(hit);
  }
  GameObject* press = FindHandler<IPointerDownHandler>(hit);
  // An object that handles only clicks still becomes the press target, so pointerPress and
  // PressTarget report it, although no down event is sent to it.
  p.press = press ? press : FindHandler<IPointerClickHandler>(hit);
  p.click = FindHandler<IPointerClickHandler>(hit);
  p.drag = FindHandler<IDragHandler>(hit);
  PointerEventData e = DataFor(p);
  Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

// Handlers hear of the end in a fixed order: up, click, end of drag. The up goes to the object
// that took the press, wherever the pointer is now. A click also needs the release to resolve to
// the same click handler as the press, so sliding off a button and letting go does not click it.
void EventSystem::Release(Pointer& p, GameObject* hit, bool allowClick) {
  // Cleared before the handlers run, so a nested PointerUp for this pointer returns early instead
  // of releasing twice.
  p.down = false;
  PointerEventData e = DataFor(p);
  Execute<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  GameObject* click = p.click.get();
  if (allowClick && click && FindHandler<IPointerClickHandler>(hit) == click)
    Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  if (p.dragging)
    Execute<IEndDragHandler>(p.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  p.dragging = false;
  p.press.reset();
  p.click.reset();
  p.drag.reset();
}

void EventSystem::PointerDown(int pointerId, Vec2 screenPos) {
  // A second down without an up between them first ends the old press as a normal release, which
  // can click.
  if (Pointer* held = Get(pointerId); held && held->down) PointerUp(pointerId, screenPos);
  Pointer* p = Get(pointerId);
  if (!p) p = &pointers_.emplace_back(Pointer{pointerId});
  p->position = screenPos;
  GameObject* hit = ui_.Raycast(screenPos);
  Hover(*p, hit);
  // Handlers may add pointers (a script pressing another widget); look this one up again.
  Press(*Get(pointerId), hit, true);
}

void EventSystem::PointerMove(int pointerId, Vec2 screenPos) {
  Pointer* p = Get(pointerId);
  if (!p) {
    if (pointerId != kMousePointer) return;  // a finger only exists while it touches
    p = &pointers_.emplace_back(Pointer{pointerId});
    // Starting at the new position makes the first delta zero instead of a jump from the origin.
    p->position = screenPos;
  }
  if (p->fixed.WasSet()) return;
  Vec2 delta = screenPos - p->position;
  p->position = screenPos;
  Hover(*p, ui_.Raycast(screenPos));
  // The enter and exit handlers may have cancelled this pointer.
  p = Get(pointerId);
  if (!p || !p->down || !p->drag || (delta.x == 0 && delta.y == 0)) return;
  GameObject* drag = p->drag.get();
  // There is no distance threshold: the first move that is not zero begins the drag, and that same
  // move is then also sent as OnDrag.
  if (!p->dragging) {
    p->dragging = true;
    PointerEventData e = DataFor(*p, delta);
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
  }
  if ((p = Get(pointerId)) == nullptr) return;
  PointerEventData e = DataFor(*p, delta);
  Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::PointerUp(int pointerId, Vec2 screenPos) {
  Pointer* p = Get(pointerId);
  if (!p || !p->down || p->fixed.WasSet()) return;
  p->position = screenPos;
  GameObject* hit = ui_.Raycast(screenPos);
  p->hit = hit;
  Release(*p, hit, true);
  if (pointerId == kMousePointer) return;  // the mouse stays, hovering
  // A lifted finger no longer hovers, so the objects under it get their exit before the record
  // goes.
  if ((p = Get(pointerId)) != nullptr) Hover(*p, nullptr);
  Forget(pointerId);
}

void EventSystem::PointerCancel(int pointerId) {
  Pointer* p = Get(pointerId);
  if (!p) return;
  // The pressed object still gets its up event, and a drag its end, but no click.
  if (p->down) Release(*p, nullptr, false);
  if ((p = Get(pointerId)) != nullptr) Hover(*p, nullptr);
  Forget(pointerId);
}

void EventSystem::CancelAll() {
  while (!pointers_.empty()) PointerCancel(pointers_.front().id);
}

void EventSystem::Scroll(Vec2 screenPos, Vec2 notches) {
  GameObject* target = FindHandler<IScrollHandler>(ui_.Raycast(screenPos));
  if (!target) return;
  PointerEventData e;
  e.pointerId = kMousePointer;
  e.position = screenPos;
  e.pointerCurrentRaycast = target;
  e.scrollDelta = notches;
  Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e); });
}

// Drops only the click; the up event and a running drag go on as usual.
void EventSystem::CancelClick(int pointerId) {
  if (Pointer* p = Get(pointerId)) p->click.reset();
}

void EventSystem::PressObject(int pointerId, GameObject* go) {
  if (!go) return;
  // Reusing an id first cancels its old press, so that object is not left held.
  if (Get(pointerId)) PointerCancel(pointerId);
  Pointer& p = pointers_.emplace_back(Pointer{pointerId});
  p.fixed = go;
  // Set directly and not through Hover, so a press from code sends no enter event.
  p.hit = go;
  if (RectTransform* rt = dynamic_cast<RectTransform*>(go->transform()))
    p.position = ui_.ScreenCenter(*rt);
  Press(p, go, false);
}

void EventSystem::ReleaseObject(int pointerId) {
  Pointer* p = Get(pointerId);
  if (!p || !p->fixed.WasSet()) return;
  // The object itself stands in for the raycast hit, so the click test passes whatever covers it
  // on screen, as long as the same click handler is still found.
  if (p->down) Release(*p, p->fixed.get(), true);
  Forget(pointerId);
}

bool EventSystem::IsHeld(int pointerId) const {
  const Pointer* p = Get(pointerId);
  return p && p->down;
}

GameObject* EventSystem::PressTarget(int pointerId) const {
  const Pointer* p = Get(pointerId);
  return p && p->down ? p->press.get() : nullptr;
}

// Counts pressed pointers only; a mouse that merely hovers has a record but is not held.
int EventSystem::heldCount() const {
  return static_cast<int>(
      std::count_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.down; }));
}

void EventSystem::SetSelected(GameObject* go) {
  // A selection asked for by a select or deselect handler is dropped, not queued.
  if (selecting_ || selected_.get() == go) return;
  selecting_ = true;  // a handler that selects again must not recurse
  GameObject* old = selected_.get();
  // Changed before both calls, so the handler losing the selection already sees the new one. Null
  // clears the selection and only the old object is told.
  selected_ = go;
  Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

}  // namespace engine
