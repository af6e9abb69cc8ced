#pragma once
// A one-line text entry (the player's name). Clicking it focuses it; while focused, typed text
// goes in at the caret, Backspace and Delete remove whole characters (UTF-8), Left/Right/Home/End
// move the caret, Return or a press elsewhere ends the edit. `onValueChanged` fires with the new
// text on every change, `onEndEdit` with the text when the edit ends.
#include <string>
#include <string_view>

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace engine {

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  VH_COMPONENT(InputField)
 public:
  std::string text;
  /// Most characters (not bytes) the text may hold; 0 for no limit.
  int characterLimit = 0;
  /// The label that shows the text and the caret.
  Ref<Text> textComponent;
  /// Shown while the text is empty.
  Ref<Graphic> placeholder;
  /// Caret blinks per second; 0 keeps it on.
  float caretBlinkRate = 0.85f;
  bool readOnly = false;
  Event onValueChanged;
  Event onEndEdit;

  bool isFocused() const { return focused_; }
  /// Byte offset of the caret in `text`, always on a character boundary.
  int caretPosition() const { return static_cast<int>(caret_); }
  void SetCaretPosition(int bytes);

  void ActivateInputField();
  void DeactivateInputField();

  /// Inserts typed text at the caret (control characters are dropped, the limit is kept).
  void Insert(std::string_view utf8);
  /// Removes the character before the caret.
  void Backspace();
  /// Removes the character after the caret.
  void DeleteForward();
  /// Moves the caret one character left (-1) or right (+1).
  void MoveCaret(int direction);
  void MoveCaretToStart() { caret_ = 0; }
  void MoveCaretToEnd() { caret_ = text.size(); }
  void SetTextWithoutNotify(std::string value);

  void OnPointerClick(const PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Changed();
  void ShowText();
  size_t caret_ = 0;
  bool focused_ = false;
  double focusTime_ = 0;
};

}  // namespace engine
