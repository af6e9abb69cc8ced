#include "platform/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/game_object.h"
#include "platform/ui/focus_scope.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {

bool PadDown(const std::array<bool, static_cast<size_t>(PadButton::Count)>& now,
             const std::array<bool, static_cast<size_t>(PadButton::Count)>& before, PadButton b) {
  auto i = static_cast<size_t>(b);
  return now[i] && !before[i];
}

bool PadHeld(const std::array<bool, static_cast<size_t>(PadButton::Count)>& now, PadButton b) {
  return now[static_cast<size_t>(b)];
}

/// Reading order: rows from the top (rows are 24 pixels tall so a row of slightly uneven
/// buttons stays one row), then left to right.
bool ReadsBefore(const Focusable& a, const Focusable& b) {
  auto row = [](const Focusable& f) { return std::floor(f.bounds.center().y / 24.0f); };
  if (row(a) != row(b)) return row(a) < row(b);
  return a.bounds.center().x < b.bounds.center().x;
}

/// Screen directions (y down).
Vec2 Direction(FocusMove m) {
  switch (m) {
    case FocusMove::Up:
      return {0, -1};
    case FocusMove::Down:
      return {0, 1};
    case FocusMove::Left:
      return {-1, 0};
    default:
      return {1, 0};
  }
}

}  // namespace

bool IsWithin(const GameObject& go, const GameObject& ancestor) {
  for (const Transform* t = go.transform(); t; t = t->parent())
    if (t->gameObject() == &ancestor) return true;
  return false;
}

void FocusNavigator::AddScope(FocusScope* s) {
  if (std::find(scopes_.begin(), scopes_.end(), s) == scopes_.end()) scopes_.push_back(s);
}

void FocusNavigator::RemoveScope(FocusScope* s) {
  scopes_.erase(std::remove(scopes_.begin(), scopes_.end(), s), scopes_.end());
}

void FocusNavigator::Clear() {
  items_.clear();
  top_.reset();
  focused_.reset();
  pressHeld_.reset();
  backHeld_.reset();
  hasLastBounds_ = false;
  ringVisible_ = false;
}

const Focusable* FocusNavigator::Find(const GameObject* go) const {
  if (!go) return nullptr;
  for (const Focusable& f : items_)
    if (f.object.get() == go) return &f;
  return nullptr;
}

const Focusable* FocusNavigator::Initial(FocusScope& scope) const {
  if (const Focusable* f = Find(scope.lastFocused.get())) return f;
  if (Selectable* s = scope.firstSelected.get())
    if (const Focusable* f = Find(s->gameObject())) return f;
  // The back button, usually in the top corner, is where a screen ends rather than starts.
  Selectable* back = scope.backButton.get();
  const Focusable* best = nullptr;
  for (const Focusable& f : items_)
    if (f.selectable != back && (!best || ReadsBefore(f, *best))) best = &f;
  return best ? best : Find(back ? back->gameObject() : nullptr);
}

void FocusNavigator::SetFocus(const Focusable* f, bool fromKeys) {
  if (!f) return;
  GameObject* go = f->selectable->gameObject();
  bool moved = focused_.get() != go;
  focused_ = go;
  lastBounds_ = f->bounds;
  hasLastBounds_ = true;
  if (fromKeys) ringVisible_ = true;
  if (FocusScope* top = top_.get()) top->lastFocused = go;
  if (!moved || !fromKeys) return;
  // A field that had the keyboard lets go of it when the keys move on.
  if (UiSystem* ui = UiSystem::Find())
    if (GameObject* sel = ui->events().selected(); sel && sel != go)
      ui->events().SetSelected(nullptr);
  // Scroll views above bring the newly focused widget into view.
  auto* rt = dynamic_cast<RectTransform*>(go->transform());
  for (Transform* t = go->transform()->parent(); t && rt; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (auto* r = dynamic_cast<IRevealHandler*>(c.get())) r->OnRevealChild(*rt);
}

void FocusNavigator::Focus(GameObject* go) {
  SetFocus(Find(go), true);
}

void FocusNavigator::PointerPressed(GameObject* go) {
  ringVisible_ = false;
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (const Focusable* f = Find(t->gameObject())) {
      SetFocus(f, false);
      return;
    }
}

bool FocusNavigator::Move(FocusMove m) {
  const Focusable* from = Find(focused_.get());
  if (!from) {
    // The first key only shows where the focus is.
    FocusScope* top = top_.get();
    const Focusable* f = top ? Initial(*top) : nullptr;
    SetFocus(f, true);
    return f != nullptr;
  }
  const Focusable* best = nullptr;
  if (m == FocusMove::Next || m == FocusMove::Previous) {
    // The neighbour in reading order, wrapping at the ends.
    bool next = m == FocusMove::Next;
    const Focusable* wrap = nullptr;
    for (const Focusable& f : items_) {
      if (&f == from) continue;
      bool after = ReadsBefore(*from, f);
      if (after == next) {
        if (!best || (next ? ReadsBefore(f, *best) : ReadsBefore(*best, f))) best = &f;
      } else if (!wrap || (next ? ReadsBefore(f, *wrap) : ReadsBefore(*wrap, f))) {
        wrap = &f;
      }
    }
    if (!best) best = wrap;
  } else {
    // The nearest widget ahead; a step sideways counts double, so a move down picks the widget
    // below rather than a nearer one off to the side.
    Vec2 dir = Direction(m);
    Vec2 c = from->bounds.center();
    float bestScore = std::numeric_limits<float>::max();
    for (const Focusable& f : items_) {
      if (&f == from) continue;
      Vec2 d = f.bounds.center() - c;
      float along = d.x * dir.x + d.y * dir.y;
      if (along < 1) continue;
      float across = std::fabs(d.x * dir.y - d.y * dir.x);
      float score = along + 2 * across;
      if (score < bestScore) {
        bestScore = score;
        best = &f;
      }
    }
  }
  if (!best) {
    ringVisible_ = true;
    return false;
  }
  SetFocus(best, true);
  return true;
}

bool FocusNavigator::IsRestingHotkeysOf(const GameObject& go) const {
  FocusScope* top = top_.get();
  return top && top->modal && !IsWithin(go, *top->gameObject());
}

void FocusNavigator::Update(const Input& input,
                            const std::array<bool, static_cast<size_t>(PadButton::Count)>& pad,
                            std::vector<Focusable>& found, FocusScope* top, bool fieldHasKeys) {
  items_.clear();
  for (const Focusable& f : found)
    if (f.scope == top) items_.push_back(f);
  FocusScope* before = top_.get();
  top_ = top;
  if (!top) {
    Clear();
    padBefore_ = pad;
    return;
  }
  if (top != before) {
    // Another screen came up (or went away): its own focus comes back.
    focused_.reset();
    hasLastBounds_ = false;
    pressHeld_.reset();
    backHeld_.reset();
  }
  if (const Focusable* f = Find(focused_.get())) {
    lastBounds_ = f->bounds;
  } else {
    // The focused widget went (Unlock turned into Play): the nearest one takes over.
    const Focusable* next = nullptr;
    if (hasLastBounds_) {
      float bestD = std::numeric_limits<float>::max();
      for (const Focusable& f : items_) {
        Vec2 d = f.bounds.center() - lastBounds_.center();
        float dd = d.x * d.x + d.y * d.y;
        if (dd < bestD) {
          bestD = dd;
          next = &f;
        }
      }
    }
    if (!next) next = Initial(*top);
    focused_.reset();
    if (next) SetFocus(next, false);
  }

  auto key = [&](KeyCode k) { return !top->Passes(k) && input.GetKeyDown(k); };
  auto held = [&](KeyCode k) { return !top->Passes(k) && input.GetKey(k); };
  bool shift = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
  // While a field has the keyboard, its keys are text and caret; Tab and Up/Down still leave it.
  bool keys = !fieldHasKeys;
  if (key(KeyCode::Tab)) Move(shift ? FocusMove::Previous : FocusMove::Next);
  if (key(KeyCode::UpArrow) || PadDown(pad, padBefore_, PadButton::DPadUp)) Move(FocusMove::Up);
  if (key(KeyCode::DownArrow) || PadDown(pad, padBefore_, PadButton::DPadDown))
    Move(FocusMove::Down);
  if ((keys && key(KeyCode::LeftArrow)) || PadDown(pad, padBefore_, PadButton::DPadLeft))
    Move(FocusMove::Left);
  if ((keys && key(KeyCode::RightArrow)) || PadDown(pad, padBefore_, PadButton::DPadRight))
    Move(FocusMove::Right);

  // A press starts on the key's way down and holds the widget it began on until every press key
  // is up, so a screen that changes under a held Enter is not pressed as well.
  bool pressDown = (keys && (key(KeyCode::Return) || key(KeyCode::Space))) ||
                   PadDown(pad, padBefore_, PadButton::A);
  bool pressHeld =
      (keys && (held(KeyCode::Return) || held(KeyCode::Space))) || PadHeld(pad, PadButton::A);
  if (!pressHeld) pressHeld_.reset();
  if (pressDown && !pressHeld_.get() && focused_.get()) {
    pressHeld_ = focused_.get();
    ringVisible_ = true;
  }
  bool backDown = (keys && key(KeyCode::Backspace)) || PadDown(pad, padBefore_, PadButton::B);
  bool backHeld = (keys && held(KeyCode::Backspace)) || PadHeld(pad, PadButton::B);
  if (!backHeld) backHeld_.reset();
  if (backDown && !backHeld_.get())
    if (Selectable* back = top->backButton.get(); back && back->isActiveAndEnabled())
      backHeld_ = back->gameObject();
  padBefore_ = pad;
}

}  // namespace engine
