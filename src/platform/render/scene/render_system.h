#pragma once
// The window's render step: after the frame's updates, draw the engine's scene and UI at the
// window's drawable size and show it. The window attaches its frame renderer while it is open
// and detaches it (freeing the GL resources while its context is still current) before it
// closes; headless runs have no render system.
#include <functional>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/render/scene/frame_renderer.h"

namespace engine {

class RenderSystem : public System {
 public:
  /// The engine's render system, added on first use.
  static RenderSystem& Install(Engine& engine);

  /// `size` reports the pixels to draw at; `present` shows the finished frame (swap buffers).
  void Attach(std::unique_ptr<FrameRenderer> frames, std::function<void(int&, int&)> size,
              std::function<void(int, int)> present);
  /// Frees the frame renderer; frames draw nothing until the next Attach.
  void Detach();
  bool attached() const { return frames_ != nullptr; }

  void Render() override;
  void Shutdown() override { Detach(); }
  /// Writes the last frame drawn as a PNG; "" or the reason.
  std::string Capture(const std::string& path);
  /// Shows the last frame again without drawing a new one (while game time stands still).
  void PresentAgain();
  FrameRenderer* frames() { return frames_.get(); }

 private:
  std::unique_ptr<FrameRenderer> frames_;
  std::function<void(int&, int&)> size_;
  std::function<void(int, int)> present_;
};

}  // namespace engine
