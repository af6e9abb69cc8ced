#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context, resizable, HiDPI-aware (draw at the
// drawable size, which can exceed the window size), desktop fullscreen on request, vsync.
// Events are pumped here and handed to the caller (the input layer) after the window has noted
// what concerns it: size changes, focus and quit.
#include <SDL.h>

#include <memory>
#include <string>

namespace engine::render {

struct WindowConfig {
  std::string title = "Vornhallow";
  int width = 1280;  ///< window size in screen coordinates
  int height = 720;
  bool fullscreen = false;  ///< desktop fullscreen
  bool vsync = true;
  bool hidden = false;  ///< for tests that need a real window but not a visible one
};

class Window {
 public:
  /// Opens the window and makes its GL context current. Null and `error` on failure.
  static std::unique_ptr<Window> Open(const WindowConfig& config, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Takes the next pending event; false when none is left. Focus, quit and size changes are
  /// recorded before the event is returned.
  bool PollEvent(SDL_Event& event);
  /// True while the window has keyboard focus (the game stops its clock without it).
  bool HasFocus() const { return focused_; }
  /// True once the user asked to close the window (or SDL_QUIT arrived).
  bool QuitRequested() const { return quitRequested_; }

  /// Switches between windowed and desktop fullscreen (the input layer binds F11, Alt+Enter).
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  /// Returns false when the system refused.
  bool SetFullscreen(bool fullscreen);
  bool IsFullscreen() const { return fullscreen_; }
  /// Returns false when the driver cannot change the swap interval.
  bool SetVsync(bool on);

  /// Pixels to render at (the drawable size).
  int DrawableWidth() const { return drawableWidth_; }
  int DrawableHeight() const { return drawableHeight_; }
  /// Window size in screen coordinates (mouse events use these; scale by drawable / window).
  int Width() const { return width_; }
  int Height() const { return height_; }

  /// Shows the frame drawn into the default framebuffer.
  void SwapBuffers();
  /// Makes this window's context current again (after using another context).
  void MakeCurrent();
  SDL_Window* Handle() const { return window_; }
  /// The GL renderer and version, for the start-up log.
  const std::string& Description() const { return description_; }
  /// What StartGlDriverPreload loaded ahead of the window; empty when it was not started.
  const std::string& PreloadNote() const { return preloadNote_; }

 private:
  Window() = default;
  void UpdateSizes();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool focused_ = true;
  bool quitRequested_ = false;
  bool fullscreen_ = false;
  int width_ = 0, height_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
  int windowedWidth_ = 0, windowedHeight_ = 0;  ///< size to return to from fullscreen
  std::string description_;
  std::string preloadNote_;
};

}  // namespace engine::render
