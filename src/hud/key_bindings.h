#pragma once
// The player's own mapping of the driving keys and controller buttons. Each HUD control answers
// to two keys and one controller button; the settings screen rebinds them, a key or button serves
// one control at most, and the mapping lives in the settings store, so it holds from the next
// frame on and across launches. The HUD applies it to its widgets (their hotkeys and the key
// letter they show) and to the steering axis of the wheel layout.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/input.h"
#include "platform/ui/pad_buttons.h"

namespace engine {
class GameObject;
}

namespace game {

enum class DriveAction {
  Accelerate,
  Brake,
  Handbrake,
  SteerLeft,
  SteerRight,
  Gear,
  Camera,
  Layout,
  Respawn,
  Repair,
  Sports,
  Cruise,
  Headlights,
  Seatbelt,
  Horn,
  Dipper,
  Radio,
  Pause,
  Count
};

constexpr int kDriveActionCount = static_cast<int>(DriveAction::Count);
constexpr int kKeySlots = 2;

struct DriveActionInfo {
  const char* id;      ///< In the settings keys: "controls.<id>.key1", ".key2", ".pad".
  const char* label;   ///< What the settings screen calls it.
  const char* widget;  ///< The HUD object that carries it.
  std::array<engine::KeyCode, kKeySlots> keys;
  engine::PadButton pad;
};

const DriveActionInfo& InfoOf(DriveAction a);

/// Why a binding was refused.
struct BindRefusal {
  /// The control that already has it; nullopt for a key the game keeps for itself.
  std::optional<DriveAction> holder;
  std::string message;  ///< "W is taken by Accelerate", "Escape is reserved"
};

class KeyBindings {
 public:
  /// Reads the current engine's settings store.
  static engine::KeyCode Key(DriveAction a, int slot);
  static engine::PadButton Pad(DriveAction a);
  /// Binds `key` (KeyCode::None clears the slot). Refused, with nothing changed, when another
  /// control or slot has the key or the game keeps it (Escape, the function keys it uses).
  static std::optional<BindRefusal> BindKey(DriveAction a, int slot, engine::KeyCode key);
  static std::optional<BindRefusal> BindPad(DriveAction a, engine::PadButton button);
  /// Every control back to the keys and buttons the game ships with.
  static void ResetToDefaults();

  /// The HUD's key letter for a control: its first bound key, "" when none.
  static std::string Label(DriveAction a);
  /// Sets the hotkeys, controller buttons and key letters of the HUD's widgets under `hudRoot`,
  /// and the steering axis keys of the wheel layout.
  static void ApplyTo(engine::GameObject& hudRoot);
};

}  // namespace game
