#pragma once
// The controls page of the settings screen: one row per driving control with its two keys and
// its controller button. Pressing a cell waits for the next key (or controller button) and binds
// it; a key another control holds is refused with a line saying which; Backspace clears the
// cell and Escape stops waiting. An open HUD follows every change at once.
#include <array>
#include <vector>

#include "hud/key_bindings.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class KeyRemapPanel : public engine::Behaviour {
  VH_COMPONENT(KeyRemapPanel)
 public:
  /// Row objects with the children "Label" (a text), "Key1", "Key2" and "Pad" (buttons with a
  /// "Label" text inside).
  std::vector<engine::Ref<engine::GameObject>> rows;
  engine::Ref<engine::Text> statusTxt;
  /// An empty focus scope shown while waiting for a key, so the arrows, Enter, Space and
  /// Backspace bind rather than move the focus or close the screen.
  engine::Ref<engine::GameObject> listeningScope;
  /// The control shown on the first row, and how many controls a page shows.
  int firstRow = 0;
  int rowsPerPage = 6;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Press_Key1(int row);
  void Press_Key2(int row);
  void Press_Pad(int row);
  /// Clears the key cells of a row's control (its controller button stays).
  void Press_Clear(int row);
  void Press_ResetDefaults();
  void Press_NextPage();
  void Press_PreviousPage();

  /// Waiting for a key or button for this control; -1 when not waiting.
  int Listening() const { return listening_ ? static_cast<int>(action_) : -1; }
  void Refresh();

 private:
  enum class Cell { Key1, Key2, Pad };
  void Listen(int row, Cell cell);
  void Finish(const std::optional<BindRefusal>& refusal, const std::string& what);
  void Status(const std::string& text);
  void ApplyToOpenHud();
  void SetListening(bool on);

  bool listening_ = false;
  // The key or button just bound: the listening scope stays up until it is let go, so the same
  // press does not also reach the widget the focus returns to.
  engine::KeyCode boundKey_ = engine::KeyCode::None;
  engine::PadButton boundPad_ = engine::PadButton::None;
  DriveAction action_ = DriveAction::Accelerate;
  Cell cell_ = Cell::Key1;
  long long listenFrom_ = 0;
  long long capturedAt_ = -1;
  std::array<bool, static_cast<size_t>(engine::PadButton::Count)> padHeld_{};
};

}  // namespace game
