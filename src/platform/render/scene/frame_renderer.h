#pragma once
// Draws one frame of an engine: the 3D scene from its live components and every canvas of the UI
// on top, into the renderer's frame target. The window's render system and the headless
// screenshot both use it. A GL 3.3 context must be current while it exists.
#include <functional>
#include <memory>
#include <string>

#include "platform/render/draw_list.h"
#include "platform/render/font.h"
#include "platform/render/overlay.h"
#include "platform/render/renderer.h"
#include "platform/render/scene/gpu_cache.h"
#include "platform/render/scene/render_scene.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_overlay.h"

namespace engine {

class FrameRenderer {
 public:
  /// Settings key of the player's shadow switch (1 on, 0 off; on by default).
  static constexpr const char* kShadowsSetting = "render.shadows";

  /// Builds the renderer on the current context and loads the UI fonts from `assetsDir`/Fonts.
  /// Null and `error` on failure.
  static std::unique_ptr<FrameRenderer> Create(Engine& engine, std::string& error);

  /// Renders the engine's scene and UI at `width` x `height` pixels.
  void Draw(int width, int height);
  /// Writes the last frame as a PNG; "" or the reason.
  std::string Capture(const std::string& path) { return renderer_->Capture(path); }

  /// Drawn after the UI, over everything (the house ads of the ad SDK).
  std::function<void(render::OverlayList&, int width, int height, render::Font& font)> drawOnTop;

  render::Renderer& renderer() { return *renderer_; }
  GpuCache& cache() { return *cache_; }
  const render::SceneDrawList& sceneList() const { return scene_; }
  const render::OverlayList& overlayList() const { return overlay_; }

 private:
  explicit FrameRenderer(Engine& engine) : engine_(engine) {}

  Engine& engine_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<GpuCache> cache_;
  std::shared_ptr<render::Font> regular_, bold_;
  std::unique_ptr<UiOverlayBuilder> ui_;
  RenderScene emptyScene_;  // drawn when the engine has no render scene installed
  const std::string shadowsKey_ = kShadowsSetting;
  render::SceneDrawList scene_;
  render::OverlayList overlay_;
  UiDrawList uiList_;
};

}  // namespace engine
