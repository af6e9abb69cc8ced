#pragma once
// The playable window: an SDL2/GL window, the engine's render system drawing into it, real
// input, and the frame loop on the real clock. Losing the window's focus tells the game
// (OnApplicationFocus(false)) and, by default, stops game time until the focus returns, as a
// phone app stops in the background. F1 captures (through the game's screenshot hook) and the
// script runner's `screenshot` both write the last frame shown.
#include <memory>
#include <string>

#include "app/sdl_input.h"
#include "platform/ads/ad_sdl_input.h"
#include "platform/render/window.h"

namespace engine {
class Engine;
class RenderSystem;
class ScriptRunner;
}  // namespace engine

namespace game {

struct AppOptions;

struct WindowAppConfig {
  engine::render::WindowConfig window;
  /// Start SDL's game-controller API (tests feed controller events by hand instead).
  bool controllers = true;
};

class WindowApp {
 public:
  /// Settings key: stop game time while the window has no focus (1, the default) or run on.
  static constexpr const char* kPauseUnfocusedSetting = "app.pauseWhenUnfocused";
  /// The longest frame step; a stall (a breakpoint, a dragged window) does not leap the game.
  static constexpr double kMaxFrameSeconds = 0.25;
  /// Without vsync the loop waits out frames shorter than this rather than spin a core.
  static constexpr double kMinFrameSeconds = 1.0 / 240;
  /// The smallest window the screens stay legible in (screen coordinates).
  static constexpr int kMinWidth = 640;
  static constexpr int kMinHeight = 360;

  /// Opens the window, builds the renderer and installs the render system and the capture
  /// hooks into `engine`. Null and `error` on failure.
  static std::unique_ptr<WindowApp> Open(engine::Engine& engine, const WindowAppConfig& config,
                                         std::string& error);
  ~WindowApp();
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  /// Takes every pending window event (input, focus, fullscreen keys, close).
  void PumpEvents();
  /// One frame of `dt` seconds: the engine ticks (and draws) unless game time stands still for
  /// lost focus; then the last frame is shown again.
  void Frame(double dt);
  /// True once the window was closed or the game quit.
  bool done() const;
  /// Game time stands still (the window lost focus and the setting says so).
  bool paused() const;

  /// Runs until the window closes, the game quits, `script` ends or the frame limit is reached;
  /// returns the exit code.
  int Run(engine::ScriptRunner* script);
  /// Stop after this many frames (--frames); -1: no limit.
  void SetMaxFrames(long long frames) { maxFrames_ = frames; }

  engine::render::Window& window() { return *window_; }
  engine::RenderSystem& renderSystem() { return *render_; }
  SdlInput& input() { return *input_; }
  SurfaceSize surface() const;
  /// Writes the last frame as a PNG; "" or the reason.
  std::string Capture(const std::string& path);

 private:
  explicit WindowApp(engine::Engine& engine) : engine_(engine) {}
  void SyncFocus();
  /// A debug line for the first frame shown of each scene (launch-time measurements read it).
  void NoteFrameShown();

  engine::Engine& engine_;
  std::unique_ptr<engine::render::Window> window_;
  engine::RenderSystem* render_ = nullptr;  // owned by the engine
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<engine::ads::AdSdlInput> adInput_;
  bool cursorShown_ = true;
  bool holdingAudio_ = false;  // the listener pause is ours while the window has no focus
  bool audioWasPaused_ = false;
  bool focused_ = true;
  bool vsync_ = false;  // the driver paces SwapBuffers
  long long maxFrames_ = -1;
  int shownScene_ = -2;  // build index of the scene the last frame showed
  // The display settings as last applied; the window follows the store only when they change,
  // so --fullscreen on the command line holds until the player switches.
  bool fullscreenSetting_ = false;
  bool vsyncSetting_ = true;
  bool vsyncAllowed_ = true;  // the command line did not turn it off
  void ApplyDisplaySettings();
  // Tells the dynamic 3D resolution whether frames are held to the display's refresh.
  void NoteVsync();
};

/// The window loop main installs with SetWindowLoop.
int RunWindowLoop(engine::Engine& engine, const AppOptions& options, engine::ScriptRunner* script);

}  // namespace game
