#include "platform/render/window.h"

#include <algorithm>

#include "platform/render/gl_context.h"
#include "platform/render/gl_driver_preload.h"
#include "platform/render/gl_loader.h"

namespace engine::render {

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // With no display at all SDL falls back to a driver that draws nowhere; a window asked for on
  // it would run the game unseen. Only a driver chosen on purpose (SDL_VIDEODRIVER) may do that.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  const bool noDisplay = !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY");
  if ((driver == "offscreen" || driver == "dummy") && noDisplay && !config.hidden &&
      !(chosen && driver == chosen)) {
    error = "no display to show a window on (SDL found only its '" + driver + "' video driver)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  // The window loads the GL libraries next: a loading started earlier must be done first.
  w->preloadNote_ = FinishGlDriverPreload();
  RequestGlAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->window_ =
      SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(config.width, 1), std::max(config.height, 1), flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->context_ = CreateGlContext(w->window_, error);
  if (!w->context_) return nullptr;  // the destructor closes the window
  w->fullscreen_ = config.fullscreen;
  w->windowedWidth_ = std::max(config.width, 1);
  w->windowedHeight_ = std::max(config.height, 1);
  w->SetVsync(config.vsync);
  w->UpdateSizes();
  w->description_ = DescribeGlContext();
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void Window::UpdateSizes() {
  SDL_GetWindowSize(window_, &width_, &height_);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
}

bool Window::PollEvent(SDL_Event& e) {
  if (!SDL_PollEvent(&e)) return false;
  if (e.type == SDL_QUIT) quitRequested_ = true;
  // Phones send the app to the background without a window focus event.
  if (e.type == SDL_APP_WILLENTERBACKGROUND) focused_ = false;
  if (e.type == SDL_APP_DIDENTERFOREGROUND) focused_ = true;
  if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window_)) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        break;
      case SDL_WINDOWEVENT_CLOSE:
        quitRequested_ = true;
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        UpdateSizes();
        break;
      default:
        break;
    }
  }
  return true;
}

bool Window::SetFullscreen(bool on) {
  if (on == fullscreen_) return true;
  if (on) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  fullscreen_ = on;
  if (!on && windowedWidth_ > 0) {
    // Without a window manager (kiosk setups, Xvfb) nobody gives the window its old size back.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != windowedWidth_ || h != windowedHeight_)
      SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
  }
  UpdateSizes();
  return true;
}

bool Window::SetVsync(bool on) {
  // Adaptive vsync first (tears rather than stalls on a late frame), then plain.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return true;
  return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(window_);
}

void Window::MakeCurrent() {
  SDL_GL_MakeCurrent(window_, context_);
}

}  // namespace engine::render
