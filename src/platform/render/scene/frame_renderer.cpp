#include "platform/render/scene/frame_renderer.h"

#include "platform/ui/ui_system.h"

namespace engine {

std::unique_ptr<FrameRenderer> FrameRenderer::Create(Engine& engine, std::string& error) {
  std::unique_ptr<FrameRenderer> f(new FrameRenderer(engine));
  f->renderer_ = render::Renderer::Create(error);
  if (!f->renderer_) return nullptr;
  const std::string fonts = engine.config().assetsDir + "/Fonts/";
  f->regular_ = render::Font::LoadFile(fonts + "DejaVuSans.ttf", error);
  if (!f->regular_) return nullptr;
  std::string boldError;
  f->bold_ = render::Font::LoadFile(fonts + "DejaVuSans-Bold.ttf", boldError);
  if (!f->bold_)
    engine.log().Write(LogLevel::Warning, boldError + " (bold text uses the regular face)");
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
