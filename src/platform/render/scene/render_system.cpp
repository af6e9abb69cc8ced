/*
 * Passes frames to an attached renderer, using three members that Attach sets and Detach clears
 * together. Render asks for the size, draws, then presents. While nothing is attached, drawing and
 * presenting do nothing and Capture returns an error text.
 */
#include "platform/render/scene/render_system.h"

namespace engine {

RenderSystem& RenderSystem::Install(Engine& engine) {
  if (auto* s = engine.GetSystem<RenderSystem>()) return *s;
  return *engine.AddSystem<RenderSystem>();
}

void RenderSystem::Attach(std::unique_ptr<FrameRenderer> frames,
                          std::function<void(int&, int&)> size,
                          std::function<void(int, int)> present) {
  frames_ = std::move(frames);
  size_ = std::move(size);
  present_ = std::move(present);
}

void RenderSystem::Detach() {
  frames_.reset();
  size_ = nullptr;
  present_ = nullptr;
}

void RenderSystem::Render() {
  if (!frames_) return;
  // These values stand when no size callback was given.
  int w = 1280, h = 720;
  if (size_) size_(w, h);
  frames_->Draw(w, h);
  if (present_) present_(w, h);
}

void RenderSystem::PresentAgain() {
  if (!frames_ || !present_) return;
  int w = 1280, h = 720;
  if (size_) size_(w, h);
  present_(w, h);
}

std::string RenderSystem::Capture(const std::string& path) {
  if (!frames_) return path + ": cannot capture the screen: no window";
  return frames_->Capture(path);
}

}  // namespace engine
