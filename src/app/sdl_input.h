#pragma once
// Real input for the window: SDL keyboard, mouse, touch, typed text and game controllers feed
// the engine's keys and axes and the UI's pointers and pad buttons. Pointer positions arrive in
// window coordinates (touches as fractions of the window) and reach the UI as drawable pixels, the
// space the canvases are laid out in.
#include <SDL.h>

#include <array>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/ui/pad_buttons.h"
#include "platform/ui/ui_sdl_input.h"

namespace engine {
class Engine;
class Log;
}  // namespace engine

namespace game {

/// Our key for an SDL scancode (the key's place on the keyboard, so WASD stays WASD on any
/// layout); KeyCode::None for keys the game does not use.
engine::KeyCode KeyFromScancode(SDL_Scancode scancode);
/// Our pad button for an SDL controller button (the UI layer's one mapping).
using engine::PadButtonFromSdl;

/// Window and drawable sizes of the frame; on HiDPI screens the drawable has more pixels.
struct SurfaceSize {
  int windowWidth = 1280, windowHeight = 720;
  int drawableWidth = 1280, drawableHeight = 720;
};
/// A point in window coordinates in drawable pixels.
engine::Vec2 WindowToDrawable(engine::Vec2 p, const SurfaceSize& s);
/// A touch position (fractions of the window) in drawable pixels.
engine::Vec2 TouchToDrawable(engine::Vec2 normalized, const SurfaceSize& s);

/// The controller mapping database's file name (the community's gamecontrollerdb.txt format).
inline constexpr const char* kControllerDbName = "gamecontrollerdb.txt";
/// Where the game looks for it: in and beside the assets folder, and in the config folder.
std::vector<std::filesystem::path> ControllerMappingFiles(const std::filesystem::path& assetsDir,
                                                          const std::filesystem::path& configDir);
/// Adds the mappings of every file of `files` that exists to SDL's; returns how many it added.
/// Needs SDL's game-controller API started.
int LoadControllerMappings(const std::vector<std::filesystem::path>& files, engine::Log& log);

class SdlInput {
 public:
  /// Stick movement below this fraction of full travel reads as centred.
  static constexpr float kStickDeadZone = 0.15f;
  /// A trigger resting a little short of its end stop reads as released.
  static constexpr float kTriggerDeadZone = 0.05f;

  /// `openControllers` starts SDL's game-controller API (hot-plug); tests pass false and feed
  /// controller events by hand.
  SdlInput(engine::Engine& engine, bool openControllers);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Takes one event; `surface` is the current window and drawable size.
  void Handle(const SDL_Event& e, const SurfaceSize& surface);
  /// Lets go of every key, pointer, pad button and stick (the window lost focus).
  void ReleaseAll();
  /// Plays the game's rumble request (engine::Input::Rumble) on every pad that can rumble.
  void PlayRumble();

  /// F11 and Alt+Enter.
  std::function<void()> onToggleFullscreen;

  int fingerCount() const;
  size_t controllerCount() const { return pads_.size(); }

 private:
  struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;  // null for pads known only from their events
    std::array<bool, static_cast<size_t>(engine::PadButton::Count)> buttons{};
    float leftX = 0, leftY = 0;
    float leftTrigger = 0, rightTrigger = 0;  // 0..1, 0 inside the dead zone
  };
  void HandleKey(const SDL_KeyboardEvent& k, bool down);
  void HandleFinger(const SDL_TouchFingerEvent& f, Uint32 type, const SurfaceSize& s);
  Pad& PadFor(SDL_JoystickID id);
  void OpenController(int deviceIndex);
  void RemovePad(SDL_JoystickID id);
  void SetPadButton(Pad& pad, engine::PadButton b, bool down);
  void UpdateSticks();
  int FingerPointer(SDL_FingerID finger, bool create);

  engine::Engine& engine_;
  bool ownsControllerApi_ = false;
  std::array<bool, static_cast<size_t>(engine::KeyCode::Count)> keys_{};
  bool mouseDown_ = false;
  struct Finger {
    SDL_FingerID finger = 0;
    bool used = false;
  };
  std::vector<Finger> fingers_;  // index = pointer id
  std::vector<Pad> pads_;
};

}  // namespace game
