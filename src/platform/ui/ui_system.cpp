#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/engine/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_registration.h"

namespace engine {

namespace {
/// The widget behind a component, or nullptr; cheap for the transform and plain components.
UIBehaviour* UiPart(Component* c) {
  if (!c->IsBehaviour() || c->TypeName() == RectTransform::kTypeName) return nullptr;
  return dynamic_cast<UIBehaviour*>(c);
}
}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), events_(*this) {}

UiSystem* UiSystem::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->GetSystem<UiSystem>() : nullptr;
}

UiSystem& UiSystem::Install(Engine& engine) {
  if (UiSystem* ui = engine.GetSystem<UiSystem>()) return *ui;
  RegisterUiResourceLoaders(engine.resources());
  return *engine.AddSystem<UiSystem>(engine);
}

int UiSystem::HotkeyPointerId(const GameObject& go) {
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
  if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) return;
  c->enableSerial = ++canvasSerial_;
  canvases_.push_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

void UiSystem::SortCanvases() const {
  auto before = [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSerial < b->enableSerial;
  };
  // Sorting orders rarely change, so this is a check most frames.
  if (!std::is_sorted(canvases_.begin(), canvases_.end(), before))
    std::sort(canvases_.begin(), canvases_.end(), before);
}

template <class F>
void UiSystem::WalkObject(const Canvas& canvas, const UiAffine& canvasToScreen,
                          const GameObject& go, const RectLayout& layout, const GroupState& group,
                          F& f) const {
  f(Visit{go, layout, group, canvas, canvasToScreen * layout.toCanvas});
  for (Transform* child : go.transform()->children()) {
    const GameObject& cg = *child->gameObject();
    if (child->TypeName() != RectTransform::kTypeName || !cg.activeSelf() ||
        cg.IsDestroyRequested())
      continue;
    auto* rt = static_cast<const RectTransform*>(child);
    RectLayout childLayout = rt->LayoutIn(layout);
    GroupState childGroup = group.Enter(cg);
    WalkObject(canvas, canvasToScreen, cg, childLayout, childGroup, f);
  }
}

template <class F>
void UiSystem::Walk(F&& f) const {
  SortCanvases();
  for (const Canvas* c : canvases_) {
    const GameObject& go = *c->gameObject();
    if (!c->isActiveAndEnabled() || go.IsDestroyRequested() || !c->isRootCanvas()) continue;
    RectLayout layout = c->RootLayout();
    GroupState group = GroupState::At(go);
    // The canvas's own map with no layout: canvas space to screen pixels, worked out once.
    UiAffine canvasToScreen = c->ToScreen(RectLayout{});
    WalkObject(*c, canvasToScreen, go, layout, group, f);
  }
}

GameObject* UiSystem::Raycast(Vec2 screenPos) const {
  const GameObject* top = nullptr;
  Walk([&](const Visit& v) {
    if (!v.group.blocksRaycasts) return;
    Vec2 local{};
    bool mapped = false;
    for (auto& comp : v.go.components()) {
      const Graphic* g = UiPart(comp.get()) ? UiPart(comp.get())->asGraphic() : nullptr;
      if (!g || !g->enabled() || !g->raycastTarget) continue;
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
  Walk([&](const Visit& v) {
    if (v.group.alpha <= 0) return;
    UiDrawContext ctx{v.layout, v.toScreen, v.group.alpha, out};
    for (auto& comp : v.go.components()) {
      UIBehaviour* w = UiPart(comp.get());
      if (!w || !w->enabled()) continue;
      if (UiDrawable* d = w->asDrawable()) d->Draw(ctx);
    }
  });
}

Vec2 UiSystem::ScreenCenter(const RectTransform& rt) const {
  RectLayout l = rt.Layout();
  Canvas* c = rt.rootCanvas();
  Vec2 p = l.toCanvas.Apply(l.rect.center());
  return c ? c->CanvasToScreen(p) : p;
}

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

void UiSystem::PollHotkeys() {
  const Input& input = engine_.input();
  // Keys typed into a focused field are text, not driving.
  bool keysFree = focusedInputField() == nullptr;
  for (Hold& h : holds_) h.wanted = false;
  for (UIBehaviour* owner : hotkeyOwners_) {
    if (!owner->isActiveAndEnabled()) continue;
    bool held = false;
    if (keysFree)
      for (KeyCode k : owner->hotkeyCodes()) held = held || input.GetKey(k);
    for (PadButton b : owner->padButtonCodes()) held = held || GetPadButton(b);
    GameObject* go = owner->gameObject();
    auto it = std::find_if(holds_.begin(), holds_.end(),
                           [go](const Hold& h) { return h.go.get() == go; });
    if (it == holds_.end()) {
      if (!held) continue;
      holds_.push_back(Hold{go, HotkeyPointerId(*go), false});
      it = holds_.end() - 1;
    }
    it->wanted = it->wanted || held;
  }
  // Handlers may enable or disable widgets; work on a copy of the holds.
  holdsScratch_.assign(holds_.begin(), holds_.end());
  holds_.clear();
  for (Hold& h : holdsScratch_) {
    GameObject* go = h.go.get();
    bool pressed = events_.IsHeld(h.pointerId);
    if (h.wanted && go && !pressed) {
      events_.PressObject(h.pointerId, go);
    } else if (!h.wanted && pressed) {
      if (go && go->activeInHierarchy())
        events_.ReleaseObject(h.pointerId);
      else
        events_.PointerCancel(h.pointerId);
    }
    if (h.wanted && go) holds_.push_back(h);
  }
}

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
  PollInputFieldKeys();
  PollHotkeys();
}

void UiSystem::Shutdown() {
  canvases_.clear();
  hotkeyOwners_.clear();
  holds_.clear();
}

}  // namespace engine
