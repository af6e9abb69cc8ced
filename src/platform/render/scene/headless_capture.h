#pragma once
// Screenshots of a run without a window (the script runner's `screenshot`, F1 in scripted runs).
// The first capture opens an off-screen GL context (Mesa's software rasteriser will do) and
// renders the engine's current state into it; when no context can be had, every capture gives
// the one clear reason instead of a picture.
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/scene/frame_renderer.h"

namespace engine {

class HeadlessCapture {
 public:
  explicit HeadlessCapture(Engine& engine, int width = 1280, int height = 720);
  ~HeadlessCapture();
  HeadlessCapture(const HeadlessCapture&) = delete;
  HeadlessCapture& operator=(const HeadlessCapture&) = delete;

  /// Renders the current frame off-screen and writes it as a PNG; "" or a one-line reason.
  std::string Capture(const std::string& path);
  /// True once a capture found that no off-screen renderer can be made on this machine.
  bool Unavailable() const { return !frames_ && !failure_.empty(); }

 private:
  Engine& engine_;
  int width_, height_;
  std::unique_ptr<render::OffscreenContext> context_;
  std::unique_ptr<FrameRenderer> frames_;
  std::string failure_;  // why no context or renderer could be made, once tried
};

}  // namespace engine
