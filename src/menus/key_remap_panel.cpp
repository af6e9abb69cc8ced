/*
 * Shows the bindings of the driving controls a page at a time and captures new ones. Pressing a
 * cell records the control and the cell and starts a wait; Update then takes the first new press,
 * passes it to KeyBindings and finishes by writing the status, updating an open HUD and redrawing
 * the rows. Frame counts keep one press from doing two jobs: it can neither bind itself on the
 * frame it asked nor start another wait on the frame it was captured. The focus scope outlasts the
 * wait until the captured key or button is released.
 */
#include "menus/key_remap_panel.h"

#include <algorithm>
#include <string>

#include "core/toolbox.h"
#include "hud/hud_listner.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace game {

namespace {
using engine::KeyCode;
using engine::PadButton;

// The text may sit on the cell itself, as for the control's name, or on a "Label" child, as in the
// button cells. A cell without either is skipped.
void SetCellText(engine::GameObject& row, const char* cell, const std::string& text) {
  engine::Transform* t = row.transform()->Find(cell);
  if (!t) return;
  engine::Text* label = t->gameObject()->GetComponent<engine::Text>();
  if (!label)
    if (engine::Transform* inner = t->Find("Label"))
      label = inner->gameObject()->GetComponent<engine::Text>();
  if (label) label->text = text;
}

std::string KeyText(KeyCode k) {
  return k == KeyCode::None ? "-" : std::string(engine::KeyName(k));
}
std::string PadText(PadButton b) {
  return b == PadButton::None ? "-" : std::string(engine::PadButtonName(b));
}

void PollPads(std::array<bool, static_cast<size_t>(PadButton::Count)>& held) {
  engine::UiSystem* ui = engine::UiSystem::Find();
  // Without a UI system every button counts as released.
  for (size_t i = 1; i < held.size(); ++i)
    held[i] = ui && ui->GetPadButton(static_cast<PadButton>(i));
}
}  // namespace

void KeyRemapPanel::OnEnable() {
  SetListening(false);
  Refresh();
}

void KeyRemapPanel::OnDisable() {
  SetListening(false);
}

void KeyRemapPanel::Refresh() {
  firstRow = std::clamp(firstRow, 0, kDriveActionCount - 1);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    engine::GameObject* row = rows[i].get();
    if (!row) continue;
    // On the page starting at control 6, row 2 shows control 8. Rows past the page size or past
    // the last control are hidden.
    int index = firstRow + i;
    bool used = i < rowsPerPage && index < kDriveActionCount;
    row->SetActive(used);
    if (!used) continue;
    auto a = static_cast<DriveAction>(index);
    SetCellText(*row, "Label", InfoOf(a).label);
    bool waiting = listening_ && a == action_;
    SetCellText(*row, "Key1",
                waiting && cell_ == Cell::Key1 ? "..." : KeyText(KeyBindings::Key(a, 0)));
    SetCellText(*row, "Key2",
                waiting && cell_ == Cell::Key2 ? "..." : KeyText(KeyBindings::Key(a, 1)));
    SetCellText(*row, "Pad", waiting && cell_ == Cell::Pad ? "..." : PadText(KeyBindings::Pad(a)));
  }
}

void KeyRemapPanel::Press_Key1(int row) {
  Listen(row, Cell::Key1);
}
void KeyRemapPanel::Press_Key2(int row) {
  Listen(row, Cell::Key2);
}
void KeyRemapPanel::Press_Pad(int row) {
  Listen(row, Cell::Pad);
}

void KeyRemapPanel::Listen(int row, Cell cell) {
  // The key that was just bound may also press the focused cell; that is not a new request.
  if (capturedAt_ == engine::Time::frameCount()) return;
  int index = firstRow + row;
  if (row < 0 || row >= rowsPerPage || index >= kDriveActionCount) return;
  SetListening(true);
  action_ = static_cast<DriveAction>(index);
  cell_ = cell;
  // The key or click that asked counts from the next frame on, or it would bind itself.
  listenFrom_ = engine::Time::frameCount() + 1;
  // Buttons already down now are remembered as held, so only one pressed after this can bind.
  PollPads(padHeld_);
  Status(cell == Cell::Pad ? std::string("Press a controller button for ") + InfoOf(action_).label
                           : std::string("Press a key for ") + InfoOf(action_).label);
  Refresh();
}

void KeyRemapPanel::Press_Clear(int row) {
  int index = firstRow + row;
  if (row < 0 || row >= rowsPerPage || index >= kDriveActionCount) return;
  auto a = static_cast<DriveAction>(index);
  KeyBindings::BindKey(a, 0, KeyCode::None);
  KeyBindings::BindKey(a, 1, KeyCode::None);
  SetListening(false);
  Finish(std::nullopt, std::string(InfoOf(a).label) + ": no keys");
}

void KeyRemapPanel::Press_ResetDefaults() {
  KeyBindings::ResetToDefaults();
  SetListening(false);
  Finish(std::nullopt, "Every control is back on its original keys");
}

void KeyRemapPanel::Press_NextPage() {
  // Stays put when no control would be left to show: with 14 controls and 6 to a page, firstRow
  // goes 0, 6, 12 and no further.
  if (firstRow + rowsPerPage < kDriveActionCount) firstRow += rowsPerPage;
  SetListening(false);
  Refresh();
}

void KeyRemapPanel::Press_PreviousPage() {
  firstRow = std::max(0, firstRow - rowsPerPage);
  SetListening(false);
  Refresh();
}

void KeyRemapPanel::Update() {
  const engine::Input& input = engine::Engine::Current().input();
  if (!listening_) {
    engine::UiSystem* ui = engine::UiSystem::Find();
    // Once the captured press is let go it is forgotten, and the SetListening(false) below then
    // takes the scope down.
    if (boundKey_ != KeyCode::None && !input.GetKey(boundKey_)) boundKey_ = KeyCode::None;
    if (boundPad_ != PadButton::None && !(ui && ui->GetPadButton(boundPad_)))
      boundPad_ = PadButton::None;
    SetListening(false);
    return;
  }
  if (engine::Time::frameCount() < listenFrom_) return;
  // Tested before the cell kinds, so Escape also cancels a wait for a controller button and never
  // gets bound here.
  if (input.GetKeyDown(KeyCode::Escape)) {
    boundKey_ = KeyCode::Escape;
    SetListening(false);
    capturedAt_ = engine::Time::frameCount();
    Finish(std::nullopt, "Nothing changed");
    return;
  }
  if (cell_ == Cell::Pad) {
    // A new press is a button that is down now but was not at the last poll; one held since before
    // the wait must be released first.
    auto before = padHeld_;
    PollPads(padHeld_);
    for (size_t i = 1; i < padHeld_.size(); ++i) {
      if (!padHeld_[i] || before[i]) continue;
      auto b = static_cast<PadButton>(i);
      // Set before SetListening(false), which reads it to decide whether the scope stays up. The
      // key branch below keeps the same order.
      boundPad_ = b;
      SetListening(false);
      capturedAt_ = engine::Time::frameCount();
      Finish(KeyBindings::BindPad(action_, b),
             std::string(InfoOf(action_).label) + ": " + PadText(b));
      return;
    }
    return;
  }
  // One wait binds one key: if several go down in the same frame, the lowest key code wins.
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
    auto key = static_cast<KeyCode>(k);
    if (!input.GetKeyDown(key)) continue;
    // Backspace and Delete empty the cell rather than bind themselves.
    boundKey_ = key;
    SetListening(false);
    // Only the local key becomes None. boundKey_ keeps the real key, whose release is what lowers
    // the scope.
    if (key == KeyCode::Backspace || key == KeyCode::Delete) key = KeyCode::None;
    capturedAt_ = engine::Time::frameCount();
    Finish(KeyBindings::BindKey(action_, cell_ == Cell::Key1 ? 0 : 1, key),
           std::string(InfoOf(action_).label) + ": " + KeyText(key));
    return;
  }
}

void KeyRemapPanel::Finish(const std::optional<BindRefusal>& refusal, const std::string& what) {
  // After a refusal the rows are still redrawn, so the cell's "..." gives way to the binding it
  // had.
  Status(refusal ? refusal->message + ": nothing changed" : what);
  ApplyToOpenHud();
  Refresh();
}

void KeyRemapPanel::Status(const std::string& text) {
  if (engine::Text* t = statusTxt.get()) t->text = text;
}

void KeyRemapPanel::SetListening(bool on) {
  listening_ = on;
  // Starting a wait forgets the previous capture. Stopping one keeps it, so the scope stays up
  // while that key is down.
  if (on) {
    boundKey_ = KeyCode::None;
    boundPad_ = PadButton::None;
  }
  bool held = boundKey_ != KeyCode::None || boundPad_ != PadButton::None;
  if (engine::GameObject* scope = listeningScope.get()) scope->SetActive(on || held);
}

void KeyRemapPanel::ApplyToOpenHud() {
  if (HUDListner* hud = Toolbox::HUDListner()) KeyBindings::ApplyTo(*hud->gameObject());
}

}  // namespace game
