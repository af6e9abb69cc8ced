#pragma once
// An OpenGL 3.3 core context without a visible window, for headless screenshots, the smoke test
// and the benchmark. Tries SDL's "offscreen" video driver (EGL, Mesa's software rasteriser needs
// no display), then the normal driver with a hidden window (e.g. under Xvfb), then Mesa's OSMesa.
// Renderer draws into its own framebuffer, so nothing here needs a visible surface.
//
// Our GL entry points are process-wide: making a context current (Open, MakeCurrent, or a
// Window's) reloads them from that context's library.
#include <SDL.h>

#include <memory>
#include <string>

namespace engine::render {

struct OsMesaContext;

/// Which ways OffscreenContext::Open may try.
enum class OffscreenBackend { Any, Sdl, OsMesa };

class OffscreenContext {
 public:
  /// Makes a context current. Null and `error` (every attempt's reason) when none can be had.
  static std::unique_ptr<OffscreenContext> Open(std::string& error,
                                                OffscreenBackend backend = OffscreenBackend::Any);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  void MakeCurrent();
  /// Which way the context was made and the GL renderer behind it.
  const std::string& Description() const { return description_; }

 private:
  OffscreenContext() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  OsMesaContext* osmesa_ = nullptr;
  bool ownsVideo_ = false;
  std::string description_;
};

/// The error line a capture gives when no GL context could be made (headless without Mesa).
std::string CaptureUnavailable(const std::string& path, const std::string& reason);

}  // namespace engine::render
