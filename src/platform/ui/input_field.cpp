/*
 * Edits a UTF-8 string around a caret kept as a byte offset, and mirrors both into a label. Typed
 * edits need a focused, writable field and end in Changed, which refreshes the label before
 * listeners hear of it. Focus follows the event system's selection: activating selects the object
 * and deselecting ends the edit, so the two sides call each other and focused_ stops the
 * recursion.
 */
#include "platform/ui/input_field.h"

#include "platform/engine/registry.h"

#include <cmath>

#include "platform/engine/time.h"
#include "platform/engine/utf8.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {
using utf8::IsContinuation;
size_t PrevBoundary(const std::string& s, size_t i) {
  return utf8::Prev(s, i);
}
size_t NextBoundary(const std::string& s, size_t i) {
  return utf8::Next(s, i);
}
size_t CountChars(std::string_view s) {
  return utf8::Count(s);
}
}  // namespace

void InputField::SetCaretPosition(int bytes) {
  // Clamps to the text, then steps back to the start of a character: in a one-byte character
  // followed by a two-byte one, offset 2 becomes 1.
  size_t p = bytes < 0 ? 0 : std::min(static_cast<size_t>(bytes), text.size());
  while (p > 0 && p < text.size() && IsContinuation(static_cast<unsigned char>(text[p]))) --p;
  caret_ = p;
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  // Set before SetSelected, whose OnSelect comes back into this method and must find the field
  // already focused.
  focused_ = true;
  focusTime_ = Time::unscaledTime();
  caret_ = text.size();
  if (UiSystem* ui = UiSystem::Find()) ui->events().SetSelected(gameObject());
  ShowText();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared first, so the OnDeselect that SetSelected sends returns early and onEndEdit fires once
  // per edit.
  focused_ = false;
  // The selection is dropped only while it is still this object, so one that has moved elsewhere
  // stays.
  if (UiSystem* ui = UiSystem::Find(); ui && ui->events().selected() == gameObject())
    ui->events().SetSelected(nullptr);
  ShowText();
  onEndEdit.Invoke(MethodArg(text));
}

void InputField::Insert(std::string_view utf8) {
  if (!focused_ || readOnly) return;
  std::string add;
  add.reserve(utf8.size());
  // Bytes of multi-byte characters are 0x80 or above, so this filter cannot split one; tabs and
  // line breaks drop out.
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) add.push_back(c);
  if (characterLimit > 0) {
    // Text set by code may already exceed the limit, where a plain unsigned subtraction would
    // wrap. With a limit of 5 and 3 characters present, room is 2.
    size_t room = CountChars(text) >= static_cast<size_t>(characterLimit)
                      ? 0
                      : static_cast<size_t>(characterLimit) - CountChars(text);
    // `end` counts bytes and `chars` whole characters, so the cut falls between characters.
    size_t end = 0, chars = 0;
    while (end < add.size() && chars < room) {
      end = NextBoundary(add, end);
      ++chars;
    }
    add.resize(end);
  }
  if (add.empty()) return;
  text.insert(caret_, add);
  caret_ += add.size();
  Changed();
}

void InputField::Backspace() {
  if (!focused_ || readOnly || caret_ == 0) return;
  size_t from = PrevBoundary(text, caret_);
  text.erase(from, caret_ - from);
  caret_ = from;
  Changed();
}

void InputField::DeleteForward() {
  if (!focused_ || readOnly || caret_ >= text.size()) return;
  text.erase(caret_, NextBoundary(text, caret_) - caret_);
  Changed();
}

void InputField::MoveCaret(int direction) {
  caret_ = direction < 0 ? PrevBoundary(text, caret_) : NextBoundary(text, caret_);
  focusTime_ = Time::unscaledTime();  // the caret shows right after it moves
}

void InputField::SetTextWithoutNotify(std::string value) {
  text = std::move(value);
  caret_ = std::min(caret_, text.size());
  // The old offset may fall inside a character of the new text.
  SetCaretPosition(static_cast<int>(caret_));
  ShowText();
}

void InputField::Changed() {
  ShowText();
  onValueChanged.Invoke(MethodArg(text));
}

void InputField::OnPointerClick(const PointerEventData&) {
  if (isActiveAndEnabled()) ActivateInputField();
}

void InputField::OnSelect() {
  ActivateInputField();
}

void InputField::OnDeselect() {
  DeactivateInputField();
}

void InputField::OnDisable() {
  // A field disabled in mid-edit still gives up the selection and fires onEndEdit.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::LateUpdate() {
  // Game code may set `text` directly; the caret must stay inside it.
  SetCaretPosition(static_cast<int>(caret_));
  ShowText();
}

void InputField::ShowText() {
  if (Text* t = textComponent.get()) {
    if (t->text != text) t->text = text;
    // -1 hides the caret, when unfocused or in the dark half of a blink.
    int caret = -1;
    if (focused_) {
      // At a rate of 0.85 a blink lasts about 1.18 seconds, lit for the first half; resetting
      // focusTime_ restarts it lit.
      bool on = caretBlinkRate <= 0 ||
                std::fmod((Time::unscaledTime() - focusTime_) * caretBlinkRate, 1.0) < 0.5;
      if (on) caret = static_cast<int>(caret_);
    }
    t->caret = caret;
  }
  if (Graphic* p = placeholder.get(); p && p->enabled() != text.empty())
    p->set_enabled(text.empty());
}

}  // namespace engine
