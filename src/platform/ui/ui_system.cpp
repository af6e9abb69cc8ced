/*
 * Keeps the enabled canvases and hotkey owners, and answers questions about the widget tree by
 * walking it. Walk visits objects in drawing order and hands each one its layout, group state and
 * clip; hit testing, drawing and focus collection are all visitors on that one walk, so they agree
 * on what is on top. Once a frame EndFrame handles editing keys, then focus, then hotkeys, each
 * step relying on the one before. Keys and pad buttons become pointer presses on the event system,
 * just as a finger would. The lists hold plain pointers, so owners must remove themselves before
 * they go away.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/engine/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_scope.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/shadow.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_registration.h"

namespace engine {

namespace {
/// The widget behind a component, or nullptr; cheap for the transform and plain components.
UIBehaviour* UiPart(Component* c) {
  // The two cheap tests come first to spare most plain components the dynamic_cast, since this
  // runs for the components of each visited object.
  if (!c->IsBehaviour() || c->TypeName() == RectTransform::kTypeName) return nullptr;
  return dynamic_cast<UIBehaviour*>(c);
}

// A null b means no limit. Rectangles that don't meet give size zero, not a negative one: spans 0
// to 10 and 20 to 30 give a width of max(0, 10 - 20) = 0, which clips everything away.
UiRect Intersect(const UiRect& a, const UiRect* b) {
  if (!b) return a;
  float x0 = std::max(a.x, b->x), y0 = std::max(a.y, b->y);
  float x1 = std::min(a.xMax(), b->xMax()), y1 = std::min(a.yMax(), b->yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Selectable* SelectableOn(const GameObject& go) {
  for (auto& comp : go.components())
    if (UIBehaviour* w = UiPart(comp.get()))
      if (auto* s = dynamic_cast<Selectable*>(w)) return s;
  return nullptr;
}

FocusScope* ScopeAbove(const GameObject& go) {
  // The search starts at the object itself and passes over disabled scopes, so the nearest active
  // one wins.
  for (const Transform* t = go.transform(); t; t = t->parent())
    if (auto* s = t->gameObject()->GetComponent<FocusScope>(); s && s->isActiveAndEnabled())
      return s;
  return nullptr;
}
}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), events_(*this) {}

UiSystem* UiSystem::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->GetSystem<UiSystem>() : nullptr;
}

UiSystem& UiSystem::Install(Engine& engine) {
  // Installing twice returns the existing system and does not register the loaders again.
  if (UiSystem* ui = engine.GetSystem<UiSystem>()) return *ui;
  RegisterUiResourceLoaders(engine.resources());
  return *engine.AddSystem<UiSystem>(engine);
}

int UiSystem::HotkeyPointerId(const GameObject& go) {
  // Ids run downwards from -1000, clear of the finger slots 0 to 9: index 5 gives -1005. An object
  // has a single id, so its hotkey, its pad button and a focus press all share one press.
  return -1000 - static_cast<int>(go.id().index);
}

void UiSystem::SetPadButton(PadButton b, bool down) {
  auto i = static_cast<size_t>(b);
  if (b != PadButton::None && i < pad_.size()) pad_[i] = down;
}

bool UiSystem::GetPadButton(PadButton b) const {
  auto i = static_cast<size_t>(b);
  return i < pad_.size() && pad_[i];
}

InputField* UiSystem::focusedInputField() const {
  GameObject* sel = events_.selected();
  if (!sel || !sel->activeInHierarchy()) return nullptr;
  for (InputField* f : sel->GetComponents<InputField>())
    if (f->isFocused()) return f;
  return nullptr;
}

void UiSystem::TypeText(std::string_view utf8) {
  if (InputField* f = focusedInputField()) f->Insert(utf8);
}

// Canvases -------------------------------------------------------------------------------

void UiSystem::AddCanvas(Canvas* c) {
  // Adding a canvas again keeps its old serial and place. Removing it first and then adding it
  // gives a new serial, which puts it above the others of the same order.
  if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) return;
  c->enableSerial = ++canvasSerial_;
  canvases_.push_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

// Serials are unique, so no two canvases compare equal and the result does not depend on std::sort
// being stable.
void UiSystem::SortCanvases() const {
  auto before = [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSerial < b->enableSerial;
  };
  // Sorting orders rarely change, so this is a check most frames.
  if (!std::is_sorted(canvases_.begin(), canvases_.end(), before))
    std::sort(canvases_.begin(), canvases_.end(), before);
}

// Visits the parent before its children and the children in their own order, which is the order of
// drawing. The visitor gets the clip from above, so a mask limits its descendants but not its own
// object. The visitor must not change the canvas list or the children while the walk is looping
// over them.
template <class F>
void UiSystem::WalkObject(const Canvas& canvas, const UiAffine& canvasToScreen,
                          const GameObject& go, const RectLayout& layout, const GroupState& group,
                          const UiRect* clip, F& f) const {
  UiAffine toScreen = canvasToScreen * layout.toCanvas;
  f(Visit{go, layout, group, canvas, toScreen, clip});
  // This lives in the current call, and descendants get a pointer to it. A visitor that needs the
  // clip after the walk has to copy it.
  UiRect ownClip;
  if (const RectMask* mask = masks_ > 0 ? go.GetComponent<RectMask>() : nullptr;
      mask && mask->enabled()) {
    // The bounds are an upright box, so a rotated mask clips to the box around it and not to its
    // slanted edges.
    ownClip = Intersect(toScreen.ApplyBounds(layout.rect), clip);
    clip = &ownClip;
  }
  for (Transform* child : go.transform()->children()) {
    const GameObject& cg = *child->gameObject();
    // Skipping a child skips all that is below it. A child without a RectTransform ends the branch
    // in the same way, since it has no layout to pass down.
    if (child->TypeName() != RectTransform::kTypeName || !cg.activeSelf() ||
        cg.IsDestroyRequested())
      continue;
    auto* rt = static_cast<const RectTransform*>(child);
    RectLayout childLayout = rt->LayoutIn(layout);
    GroupState childGroup = group.Enter(cg);
    WalkObject(canvas, canvasToScreen, cg, childLayout, childGroup, clip, f);
  }
}

template <class F>
void UiSystem::Walk(F&& f) const {
  SortCanvases();
  for (const Canvas* c : canvases_) {
    const GameObject& go = *c->gameObject();
    // Canvases that are not roots are left out here because they lie in another canvas's tree;
    // walking them again would visit their objects twice.
    if (!c->isActiveAndEnabled() || go.IsDestroyRequested() || !c->isRootCanvas()) continue;
    RectLayout layout = c->RootLayout();
    GroupState group = GroupState::At(go);
    // The canvas's own map with no layout: canvas space to screen pixels, worked out once.
    UiAffine canvasToScreen = c->ToScreen(RectLayout{});
    WalkObject(*c, canvasToScreen, go, layout, group, nullptr, f);
  }
}

GameObject* UiSystem::Raycast(Vec2 screenPos) const {
  const GameObject* top = nullptr;
  Walk([&](const Visit& v) {
    // Returning leaves only this object out. Its children are still visited with their own group
    // state and may be hit.
    if (!v.group.blocksRaycasts) return;
    if (v.clip && !v.clip->Contains(screenPos)) return;
    Vec2 local{};
    bool mapped = false;
    for (auto& comp : v.go.components()) {
      const Graphic* g = UiPart(comp.get()) ? UiPart(comp.get())->asGraphic() : nullptr;
      if (!g || !g->enabled() || !g->raycastTarget) continue;
      // The inverse is worked out at most once per object, and only if the object has a graphic
      // that takes raycasts.
      if (!mapped) {
        local = v.toScreen.Inverse().Apply(screenPos);
        mapped = true;
      }
      // Later objects draw on top, so the last hit wins.
      if (g->HitTest(local, v.layout)) top = &v.go;
    }
  });
  return const_cast<GameObject*>(top);
}

void UiSystem::BuildDrawList(UiDrawList& out) const {
  const GameObject* focused = focus_.ringVisible() ? focus_.focused() : nullptr;
  UiRect ringBounds, ringClip;
  bool ring = false, ringClipped = false;
  float ringScale = 1;
  const Component* ringSource = nullptr;
  Walk([&](const Visit& v) {
    // The ring's data is copied during the walk, because the clip pointer is no longer valid when
    // the ring is drawn at the end.
    if (&v.go == focused) {
      ring = true;
      ringBounds = v.toScreen.ApplyBounds(v.layout.rect);
      ringClipped = v.clip != nullptr;
      if (v.clip) ringClip = *v.clip;
      ringScale = v.canvas.scaleFactor();
      ringSource = SelectableOn(v.go);
    }
    if (v.group.alpha <= 0) return;
    UiDrawContext ctx{v.layout, v.toScreen, v.group.alpha, out};
    // Marks where this object's commands begin, so effects and clipping below leave those of
    // earlier objects alone.
    size_t first = out.size();
    const Shadow* effects[4];
    int effectCount = 0;
    for (auto& comp : v.go.components()) {
      UIBehaviour* w = UiPart(comp.get());
      if (!w || !w->enabled()) continue;
      if (UiDrawable* d = w->asDrawable()) d->Draw(ctx);
      // Effects are only gathered here, so one listed before its graphic still finds that
      // graphic's commands. Those after the fourth are ignored.
      if (const Shadow* e = w->asEffect(); e && effectCount < 4) effects[effectCount++] = e;
    }
    // Each effect copies what is there so far (a shadow under an outline gets outlined too).
    for (int i = 0; i < effectCount; ++i) effects[i]->ModifyCommands(out, first, ctx);
    // Clipping comes after the effects so that the copies they add are clipped too. A command with
    // a clip of its own is narrowed to the overlap.
    if (!v.clip) return;
    for (size_t i = first; i < out.size(); ++i) {
      UiDrawCommand& cmd = out[i];
      cmd.clip = cmd.clipped ? Intersect(cmd.clip, v.clip) : *v.clip;
      cmd.clipped = true;
    }
  });
  // The ring draws over everything, so no later sibling hides where the focus is.
  if (ring) AddFocusRing(out, ringBounds, ringScale, ringSource, ringClipped ? &ringClip : nullptr);
}

// Sizes follow the canvas scale with a lower limit on the lines: scale 1 gives a gap of 5, a band
// of 7 and an edge of 2, while scale 0.25 gives 1.25, 3 and 1.
void UiSystem::AddFocusRing(UiDrawList& out, const UiRect& b, float scale, const Component* source,
                            const UiRect* clip) const {
  // A bright band with a dark edge inside it reads on light and dark buttons alike.
  float gap = 5 * scale, band = std::max(3.0f, 7 * scale), edge = std::max(1.0f, 2 * scale);
  // The top and bottom strips take the full width and the side strips are shortened by 2 * w, so
  // corners are not covered twice. With a translucent colour an overlap would show as darker
  // squares.
  auto frame = [&](UiRect r, float w, Color c) {
    UiRect sides[4] = {{r.x, r.y, r.width, w},
                       {r.x, r.yMax() - w, r.width, w},
                       {r.x, r.y + w, w, r.height - 2 * w},
                       {r.xMax() - w, r.y + w, w, r.height - 2 * w}};
    for (const UiRect& s : sides) {
      UiDrawCommand& cmd = out.Add();
      cmd.kind = UiDrawKind::Quad;
      cmd.rect = s;
      cmd.color = c;
      cmd.source = source;
      if (clip) {
        cmd.clipped = true;
        cmd.clip = *clip;
      }
    }
  };
  // A widget of 100 by 40 at scale 1 gets an outer frame of 124 by 64. Its band reaches from 12
  // down to 5 pixels outside the widget, where the 2-pixel inner edge begins, leaving 3 pixels
  // clear.
  UiRect outer{b.x - gap - band, b.y - gap - band, b.width + 2 * (gap + band),
               b.height + 2 * (gap + band)};
  frame(outer, band, Color{1.0f, 0.80f, 0.16f, 1});
  UiRect inner{b.x - gap, b.y - gap, b.width + 2 * gap, b.height + 2 * gap};
  frame(inner, edge, Color{0.05f, 0.05f, 0.08f, 0.85f});
}

void UiSystem::CollectFocusables(std::vector<Focusable>& out, FocusScope*& top) const {
  out.clear();
  top = nullptr;
  Walk([&](const Visit& v) {
    // The last enabled scope in drawing order becomes the top one. This comes before the filters
    // below, so a scope counts even if nothing in it can be focused.
    if (auto* s = v.go.GetComponent<FocusScope>(); s && s->enabled()) top = s;
    if (!v.group.interactable || !v.group.blocksRaycasts || v.group.alpha <= 0) return;
    Selectable* sel = SelectableOn(v.go);
    if (!sel || !sel->enabled() || !sel->interactable) return;
    FocusScope* scope = ScopeAbove(v.go);
    if (!scope) return;
    out.push_back(Focusable{sel, scope, v.toScreen.ApplyBounds(v.layout.rect), sel->gameObject()});
  });
}

// Only a strictly higher order counts; a canvas with the same order is not above.
bool UiSystem::AnyCanvasAbove(int sortingOrder) const {
  for (const Canvas* c : canvases_)
    if (c->sortingOrder > sortingOrder && c->isActiveAndEnabled() && c->isRootCanvas()) return true;
  return false;
}

Vec2 UiSystem::ScreenCenter(const RectTransform& rt) const {
  RectLayout l = rt.Layout();
  Canvas* c = rt.rootCanvas();
  Vec2 p = l.toCanvas.Apply(l.rect.center());
  return c ? c->CanvasToScreen(p) : p;
}

// Undoes the drawing path in reverse: screen to canvas, then canvas to the object's own space.
// Without a root canvas the screen position is used as the canvas position.
Vec2 UiSystem::ScreenToLocal(const RectTransform& rt, Vec2 screenPos) const {
  RectLayout l = rt.Layout();
  Canvas* c = rt.rootCanvas();
  Vec2 p = c ? c->ScreenToCanvas(screenPos) : screenPos;
  return l.toCanvas.Inverse().Apply(p);
}

float UiSystem::ScaleOf(const RectTransform& rt) const {
  Canvas* c = rt.rootCanvas();
  return c ? c->scaleFactor() : 1.0f;
}

// Hotkeys --------------------------------------------------------------------------------

void UiSystem::AddHotkeyOwner(UIBehaviour* b) {
  if (std::find(hotkeyOwners_.begin(), hotkeyOwners_.end(), b) == hotkeyOwners_.end())
    hotkeyOwners_.push_back(b);
}

void UiSystem::RemoveHotkeyOwner(UIBehaviour* b) {
  hotkeyOwners_.erase(std::remove(hotkeyOwners_.begin(), hotkeyOwners_.end(), b),
                      hotkeyOwners_.end());
}

// Compares what should be held with what the event system says is held, and sends only the
// difference. Each hold starts as unwanted, any source that is down marks it wanted again, and the
// last loop presses or lets go.
void UiSystem::PollHotkeys() {
  const Input& input = engine_.input();
  // Keys typed into a focused field are text, not driving.
  bool keysFree = focusedInputField() == nullptr;
  for (Hold& h : holds_) h.wanted = false;
  auto want = [this](GameObject* go, bool held) {
    auto it = std::find_if(holds_.begin(), holds_.end(),
                           [go](const Hold& h) { return h.go.get() == go; });
    if (it == holds_.end()) {
      if (!held) return;
      holds_.push_back(Hold{go, HotkeyPointerId(*go), false});
      it = holds_.end() - 1;
    }
    // Sources are combined with "or": if a key and a pad button hold the same object, letting go
    // of one keeps it pressed until the other is up as well.
    it->wanted = it->wanted || held;
  };
  for (UIBehaviour* owner : hotkeyOwners_) {
    if (!owner->isActiveAndEnabled()) continue;
    // Under a modal dialog the keys of the screen below rest.
    if (focus_.IsRestingHotkeysOf(*owner->gameObject())) continue;
    bool held = false;
    if (keysFree)
      for (KeyCode k : owner->hotkeyCodes()) held = held || input.GetKey(k);
    // Pad buttons type no text, so they keep working while a field has focus.
    for (PadButton b : owner->padButtonCodes()) held = held || GetPadButton(b);
    want(owner->gameObject(), held);
  }
  // The focus's press and back keys hold their widgets the same way.
  if (GameObject* go = focus_.pressHeld(); go && go->activeInHierarchy()) want(go, true);
  if (GameObject* go = focus_.backHeld(); go && go->activeInHierarchy()) want(go, true);
  // Handlers may enable or disable widgets; work on a copy of the holds.
  holdsScratch_.assign(holds_.begin(), holds_.end());
  holds_.clear();
  for (Hold& h : holdsScratch_) {
    GameObject* go = h.go.get();
    bool pressed = events_.IsHeld(h.pointerId);
    // A hold that is wanted but no longer pressed, for instance after all pointers were cancelled,
    // is pressed again on the next poll.
    if (h.wanted && go && !pressed) {
      events_.PressObject(h.pointerId, go);
    } else if (!h.wanted && pressed) {
      // An object that was destroyed or made inactive while held gets a cancel instead of a normal
      // release.
      if (go && go->activeInHierarchy())
        events_.ReleaseObject(h.pointerId);
      else
        events_.PointerCancel(h.pointerId);
    }
    if (h.wanted && go) holds_.push_back(h);
  }
}

// Handles first presses only; repeats of a held key come through UiSdlInput. Return is last, so
// other edits in the same frame reach the field before it closes.
void UiSystem::PollInputFieldKeys() {
  InputField* f = focusedInputField();
  if (!f) return;
  const Input& in = engine_.input();
  if (in.GetKeyDown(KeyCode::Backspace)) f->Backspace();
  if (in.GetKeyDown(KeyCode::Delete)) f->DeleteForward();
  if (in.GetKeyDown(KeyCode::LeftArrow)) f->MoveCaret(-1);
  if (in.GetKeyDown(KeyCode::RightArrow)) f->MoveCaret(+1);
  if (in.GetKeyDown(KeyCode::Home)) f->MoveCaretToStart();
  if (in.GetKeyDown(KeyCode::End)) f->MoveCaretToEnd();
  if (in.GetKeyDown(KeyCode::Return)) f->DeactivateInputField();
}

void UiSystem::EndFrame(double) {
  // Read before the keys are handled, because Return may close the field. The focus update can
  // then still tell that the keyboard belonged to a field in this frame.
  bool fieldHadKeys = focusedInputField() != nullptr;
  PollInputFieldKeys();
  // The tree walk is skipped when there is nothing to do. The second test lets Update run while
  // something is still focused after the last scope has gone.
  if (focus_.hasScopes() || focus_.focused()) {
    FocusScope* top = nullptr;
    CollectFocusables(focusables_, top);
    focus_.Update(engine_.input(), pad_, focusables_, top, fieldHadKeys);
  }
  // Comes after the focus update because it reads that update's held press and back targets.
  PollHotkeys();
}

// Forgets the stored pointers and holds without sending any release or cancel to the widgets.
void UiSystem::Shutdown() {
  focus_.Clear();
  canvases_.clear();
  hotkeyOwners_.clear();
  holds_.clear();
}

}  // namespace engine
