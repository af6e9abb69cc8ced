#include "platform/render/scene/frame_renderer.h"

#include "platform/ui/ui_system.h"

namespace engine {

std::unique_ptr<FrameRenderer> FrameRenderer::Create(Engine& engine, std::string& error) {
  std::unique_ptr<FrameRenderer> f(new FrameRenderer(engine));
  f->renderer_ = render::Renderer::Create(error);
  if (!f->renderer_) return nullptr;
  const std::string fonts = engine.config().assetsDir + "/Fonts/";
  std::string regularError, boldError;
  f->regular_ = render::Font::LoadFile(fonts + "DejaVuSans.ttf", regularError);
  f->bold_ = render::Font::LoadFile(fonts + "DejaVuSans-Bold.ttf", boldError);
  if (!f->regular_) {
    // A damaged text face costs the look of the text, not the window: the bold face, or the
    // system's copy of the same family, stands in.
    const std::string system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string systemError;
    if (f->bold_) {
      f->regular_ = f->bold_;
      engine.log().Write(LogLevel::Error, regularError + "; text uses the bold face");
    } else if ((f->regular_ = render::Font::LoadFile(system, systemError))) {
      engine.log().Write(LogLevel::Error, regularError + "; text uses " + system);
    } else {
      error = regularError;
      return nullptr;
    }
  } else if (!f->bold_) {
    engine.log().Write(LogLevel::Warning, boldError + " (bold text uses the regular face)");
  }
  Log* log = &engine.log();
  f->cache_ = std::make_unique<GpuCache>(
      *f->renderer_, [log](const std::string& e) { log->Write(LogLevel::Error, e); });
  GpuCache* cache = f->cache_.get();
  f->ui_ = std::make_unique<UiOverlayBuilder>(
      *f->regular_, f->bold_.get(),
      [cache](const Texture2D& t) { return cache->TextureFor(t, false); });
  return f;
}

void FrameRenderer::Draw(int width, int height) {
  cache_->BeginFrame();
  RenderScene* live = engine_.GetSystem<RenderScene>();
  RenderScene& scene = live ? *live : emptyScene_;
  scene.SetScreenSize(width, height);
  SceneOptions options;
  options.shadows = engine_.settings().GetInt(shadowsKey_, 1) != 0;
  BuildSceneDrawList(scene, *cache_, options, scene_);

  overlay_.Clear();
  uiList_.Clear();
  if (UiSystem* ui = engine_.GetSystem<UiSystem>()) {
    ui->SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    ui->BuildDrawList(uiList_);
    ui_->Append(uiList_, overlay_);
  }
  if (drawOnTop) drawOnTop(overlay_, width, height, *regular_);
  renderer_->Render(scene_, overlay_, width, height);
}

}  // namespace engine
