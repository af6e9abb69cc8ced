#include "platform/render/scene/headless_capture.h"

namespace engine {

HeadlessCapture::HeadlessCapture(Engine& engine, int width, int height)
    : engine_(engine), width_(width), height_(height) {}

HeadlessCapture::~HeadlessCapture() {
  // The renderer's GL objects go while their context is still current.
  if (context_) context_->MakeCurrent();
  frames_.reset();
  context_.reset();
}

std::string HeadlessCapture::Capture(const std::string& path) {
  if (!frames_ && failure_.empty()) {
    std::string error;
    context_ = render::OffscreenContext::Open(error);
    if (context_) frames_ = FrameRenderer::Create(engine_, error);
    // A capture shows the engine as it is now, whatever frame came before it.
    if (frames_) frames_->holdSceneChanges = false;
    if (!frames_) {
      failure_ = error.empty() ? "no renderer" : error;
      context_.reset();
    }
  }
  if (!frames_) return render::CaptureUnavailable(path, failure_);
  context_->MakeCurrent();
  frames_->Draw(width_, height_);
  return frames_->Capture(path);
}

}  // namespace engine
