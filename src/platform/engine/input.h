#pragma once
// Keys and named axes. Devices (SDL, scripts, tests) write the state; the game reads it.
// Per-frame edges (down/up this frame) are cleared at the start of each frame.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Settings store key mappings by these numbers: add new keys just before Count.
enum class KeyCode {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Delete,
  Home,
  End,
  Count
};

/// "Escape", "F1", "W", "Space", "Up"/"UpArrow", "0".."9"; KeyCode::None if unknown.
KeyCode KeyFromName(std::string_view name);
std::string_view KeyName(KeyCode k);

/// The axes a game controller's triggers write, 0 (released) to 1 (pressed fully).
inline constexpr const char* kLeftTriggerAxis = "LeftTrigger";
inline constexpr const char* kRightTriggerAxis = "RightTrigger";

/// A named axis resolved once (Input::AxisOf), so per-frame reads and writes compare no names.
struct AxisId {
  uint16_t index = 0;
  constexpr bool operator==(const AxisId&) const = default;
};
/// The axes every Input knows from the start, the same in every engine.
namespace axes {
inline constexpr AxisId Horizontal{0};
inline constexpr AxisId Vertical{1};
inline constexpr AxisId LeftTrigger{2};
inline constexpr AxisId RightTrigger{3};
}  // namespace axes

class Input {
 public:
  bool GetKey(KeyCode k) const { return held_[Index(k)]; }
  bool GetKeyDown(KeyCode k) const { return down_[Index(k)]; }
  bool GetKeyUp(KeyCode k) const { return up_[Index(k)]; }
  bool anyKeyDown() const;

  /// A device reports a key change (SDL event, script step, test); it takes effect at the start
  /// of the next frame, so a key pressed between frames is "down" for exactly one frame.
  void SetKey(KeyCode k, bool pressed);

  /// A named axis: the value a widget or script holds, else the keyboard fallback
  /// ("Horizontal": A/D and Left/Right; "Vertical": W/S and Up/Down, unless SetAxisKeys changed
  /// them), else 0.
  float GetAxis(std::string_view name) const;
  /// GetAxis by a resolved axis.
  float GetAxis(AxisId axis) const;
  /// The axis named `name`, added (at 0, released) when it is new.
  AxisId AxisOf(std::string_view name);
  /// The keys that push axis `name` ("Horizontal", "Vertical") towards -1 and +1 (a player's own
  /// key mapping). KeyCode::None entries are left out.
  void SetAxisKeys(std::string_view name, std::vector<KeyCode> negative,
                   std::vector<KeyCode> positive);
  /// Holds an axis at `value` until ReleaseAxis (a steering wheel, a script's `axis` step).
  void HoldAxis(std::string_view name, float value) { HoldAxis(AxisOf(name), value); }
  void HoldAxis(AxisId axis, float value) { axes_[axis.index].held = value; }
  void ReleaseAxis(std::string_view name) { ReleaseAxis(AxisOf(name)); }
  void ReleaseAxis(AxisId axis) { axes_[axis.index].held.reset(); }
  /// Extra axis source (a game controller's stick), consulted after held values.
  void SetDeviceAxis(std::string_view name, float value) { SetDeviceAxis(AxisOf(name), value); }
  void SetDeviceAxis(AxisId axis, float value) { axes_[axis.index].device = value; }

  /// Called by the engine at the start of each frame.
  void BeginFrame();

  /// A rumble the game asks of the game controllers: `strength` 0..1 for `seconds`.
  struct RumbleRequest {
    float strength = 0;  ///< 0: none
    float seconds = 0;
  };
  /// Asks every controller that can to rumble (the window's input layer plays it; without a
  /// window nothing does). Of the requests before it is played, the strongest wins.
  void Rumble(float strength, float seconds);
  /// The request waiting to be played, cleared.
  RumbleRequest TakeRumble();

 private:
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  static constexpr size_t kCount = static_cast<size_t>(KeyCode::Count);
  std::array<bool, kCount> held_{}, down_{}, up_{};
  struct Axis {
    std::string name;
    std::optional<float> held, device;
  };
  // Indexed by AxisId; the well-known axes first, in the order of engine::axes.
  std::vector<Axis> axes_{{"Horizontal"}, {"Vertical"}, {kLeftTriggerAxis}, {kRightTriggerAxis}};
  std::vector<std::pair<KeyCode, bool>> pending_;
  RumbleRequest rumble_;
  struct AxisKeys {
    std::vector<KeyCode> negative, positive;
  };
  AxisKeys horizontal_{{KeyCode::A, KeyCode::LeftArrow}, {KeyCode::D, KeyCode::RightArrow}};
  AxisKeys vertical_{{KeyCode::S, KeyCode::DownArrow}, {KeyCode::W, KeyCode::UpArrow}};
};

}  // namespace engine
