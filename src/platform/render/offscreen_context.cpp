/*
 * Gets a GL context without a visible window by trying several ways in turn and keeping the first
 * that works. When SDL video already runs, only a hidden window on its driver is tried; otherwise
 * drivers are started one after another, and OSMesa comes last if the caller allows it. Failures
 * are gathered into one error text. The object records what it made, so its destructor shuts SDL
 * video down only if it was started here.
 */
#include "platform/render/offscreen_context.h"

#include "platform/render/gl_context.h"
#include "platform/render/gl_loader.h"
#include "platform/render/osmesa_context.h"

namespace engine::render {
namespace {

// Opens a hidden window and context on the video subsystem that is already running.
bool TryHiddenWindow(SDL_Window*& window, SDL_GLContext& context, std::string& error) {
  // SDL applies GL attributes when it creates a window, so they must be requested first.
  RequestGlAttributes();
  window =
      SDL_CreateWindow("Vornhallow offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    error = std::string("cannot open a hidden window: ") + SDL_GetError();
    return false;
  }
  context = CreateGlContext(window, error);
  if (!context) {
    SDL_DestroyWindow(window);
    // Cleared so that the destructor does not destroy the window again if no later attempt
    // replaces it.
    window = nullptr;
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Open(std::string& error,
                                                         OffscreenBackend backend) {
  // The constructor is private, which rules out make_unique.
  std::unique_ptr<OffscreenContext> c(new OffscreenContext());
  std::string reasons;
  auto note = [&](const std::string& how, const std::string& why) {
    reasons += (reasons.empty() ? "" : "; ") + how + ": " + why;
  };
  if (backend == OffscreenBackend::OsMesa) {
    // skip SDL
  } else if (SDL_WasInit(SDL_INIT_VIDEO)) {
    // A window already runs video; a hidden sibling window shares its driver.
    std::string why;
    if (TryHiddenWindow(c->window_, c->context_, why)) {
      c->description_ =
          std::string(SDL_GetCurrentVideoDriver()) + " hidden window: " + DescribeGlContext();
      return c;
    }
    note(SDL_GetCurrentVideoDriver(), why);
  } else {
    const char* preset = SDL_getenv("SDL_VIDEODRIVER");
    // Without a preset driver: EGL off-screen first, then whatever SDL picks (X11 under Xvfb).
    const char* drivers[] = {preset ? preset : "offscreen", preset ? nullptr : ""};
    // A preset driver leaves null in the second slot, so it gets a single try with no fallback to
    // another SDL driver.
    for (const char* driver : drivers) {
      if (!driver) break;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        note(*driver ? driver : "default driver", SDL_GetError());
        continue;
      }
      std::string why;
      if (TryHiddenWindow(c->window_, c->context_, why)) {
        c->ownsVideo_ = true;
        c->description_ = std::string(SDL_GetCurrentVideoDriver()) + ": " + DescribeGlContext();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
        return c;
      }
      note(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : driver, why);
      // SDL chooses its driver at initialisation, so video must stop before the next one can be
      // tried. The note comes first because the driver's name is gone afterwards.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
  }
  if (backend != OffscreenBackend::Sdl) {
    std::string why;
    c->osmesa_ = CreateOsMesaContext(why);
    if (c->osmesa_) {
      c->description_ = "OSMesa: " + DescribeGlContext();
      return c;
    }
    note("OSMesa", why);
  }
  error = "no OpenGL context: " + reasons;
  return nullptr;
}

OffscreenContext::~OffscreenContext() {
  // Teardown runs against creation: the context goes before its window, and both before the video
  // subsystem.
  DestroyOsMesaContext(osmesa_);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenContext::MakeCurrent() {
  SDL_GL_MakeCurrent(window_, context_);
}

std::string CaptureUnavailable(const std::string& path, const std::string& reason) {
  return path + ": cannot capture the screen: " + reason;
}

}  // namespace engine::render
