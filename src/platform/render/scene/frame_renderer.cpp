/*
 * Takes a frame from the live engine to the renderer's target: it first decides whether a scene
 * change holds the old picture, then applies the quality settings, gathers the scene and the UI
 * into draw lists and renders both. Timing is carried from one Draw to the next, for the dynamic
 * resolution and the statistics. Create builds the parts in order of dependence, since the cache
 * needs the renderer, and the UI builder needs the fonts and the cache.
 */
#include "platform/render/scene/frame_renderer.h"

#include <algorithm>
#include <chrono>

#include "platform/ui/ui_system.h"

namespace engine {

std::unique_ptr<FrameRenderer> FrameRenderer::Create(Engine& engine, std::string& error) {
  // The constructor is private, which rules out std::make_unique.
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
      // Both pointers now share one font, so bold and regular text look the same.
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
  // The error callback keeps this address, so the engine must outlive the frame renderer.
  Log* log = &engine.log();
  f->cache_ = std::make_unique<GpuCache>(
      *f->renderer_, [log](const std::string& e) { log->Write(LogLevel::Error, e); });
  // The UI builder's callback holds a plain pointer to the cache. This works because ui_ is
  // declared after cache_ and so is destroyed before it.
  GpuCache* cache = f->cache_.get();
  f->ui_ = std::make_unique<UiOverlayBuilder>(
      *f->regular_, f->bold_.get(),
      [cache](const Texture2D& t) { return cache->TextureFor(t, false); });
  // Starts from the current count, so scenes activated before now do not count as a change.
  f->seenActivations_ = engine.scenes().activations();
  return f;
}

void FrameRenderer::ChooseQuality() {
  SettingsStore& settings = engine_.settings();
  render::RenderQuality q;
  const int aa = settings.GetInt(antialiasKey_, 1);
  q.antialias = aa <= 0   ? render::Antialias::Off
                : aa == 1 ? render::Antialias::PostFilter
                          : render::Antialias::Multisample;
  const float user = static_cast<float>(std::clamp(settings.GetInt(scaleKey_, 100), 50, 100)) / 100;
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // The first frame has no predecessor and passes 0, which DynamicScale ignores. Held frames never
  // get here, so the first period after a hold includes the hold.
  const double period = lastDraw_ > 0 ? now - lastDraw_ : 0;
  lastDraw_ = now;
  // Resetting on each frame keeps the scale at 1 while the setting is off; the display interval
  // survives it.
  if (settings.GetInt(dynamicKey_, 1) == 0)
    dynamic_.Reset();
  else
    dynamic_.Update(period);
  // The two scales multiply: a setting of 80 with a dynamic scale of 0.75 draws at 0.6 of the
  // window's resolution.
  q.scale = user * dynamic_.scale();
  renderer_->SetQuality(q);
}

bool FrameRenderer::HoldForSceneChange() {
  if (!holdSceneChanges) return false;
  const int activations = engine_.scenes().activations();
  if (activations != seenActivations_) {
    seenActivations_ = activations;
    // Two changes in a row keep the frame from before the first.
    if (!holding_ && renderer_->KeepFrame()) {
      holding_ = true;
      heldSeconds_ = 0;
    }
  }
  if (holding_) {
    // Unscaled time, so slowed or stopped game time cannot stretch the hold.
    heldSeconds_ += engine_.time().unscaledDeltaTime;
    if (engine_.HasPendingStarts() && heldSeconds_ < kMaxHoldSeconds) return true;
    holding_ = false;
    // This frame is still fully covered by the old one. Later frames take at most 1/30 s each off
    // the 0.3 s, so the fade spreads over at least nine of them.
    fadeLeft_ = kSceneFadeSeconds;
    return false;
  }
  // A long first frame (the new scene's meshes and textures going to the GPU) does not eat
  // the fade: it takes a few frames at least.
  fadeLeft_ = std::max(0.0, fadeLeft_ - std::min(engine_.time().unscaledDeltaTime, 1.0 / 30));
  return false;
}

void FrameRenderer::Draw(int width, int height) {
  held_ = HoldForSceneChange();
  if (held_) {
    fade_ = 1;
    return;  // the frame target still holds the frame before the change
  }
  fade_ = static_cast<float>(fadeLeft_ / kSceneFadeSeconds);
  renderer_->SetKeptFrameAlpha(fade_);
  const auto start = std::chrono::steady_clock::now();
  // Must be read before ChooseQuality, which overwrites lastDraw_ with the current time.
  const double sinceLast =
      lastDraw_ > 0 ? std::chrono::duration<double>(start.time_since_epoch()).count() - lastDraw_
                    : 0;
  if (engine_.input().GetKeyDown(KeyCode::F3)) showStats = !showStats;
  // Recorded before rendering: drawSeconds_ and the renderer's statistics still describe the
  // previous Draw, the frame that sinceLast measures.
  if (showStats && sinceLast > 0)
    stats_.Record(sinceLast, engine_.time().lastFrame, drawSeconds_, renderer_->Stats());
  cache_->BeginFrame();
  ChooseQuality();
  RenderScene* live = engine_.GetSystem<RenderScene>();
  RenderScene& scene = live ? *live : emptyScene_;
  // Set before the draw list is built, because cameras take their pixel size and aspect from the
  // live scene.
  scene.SetScreenSize(width, height);
  SceneOptions options;
  options.shadows = engine_.settings().GetInt(shadowsKey_, 1) != 0;
  BuildSceneDrawList(scene, *cache_, options, scene_);

  // The UI, drawOnTop and the statistics all append to this list, so it has to start empty each
  // frame.
  overlay_.Clear();
  uiList_.Clear();
  if (UiSystem* ui = engine_.GetSystem<UiSystem>()) {
    ui->SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    ui->SetUserScale(
        static_cast<float>(std::clamp(engine_.settings().GetInt(uiScaleKey_, 100), 75, 125)) / 100);
    ui->BuildDrawList(uiList_);
    ui_->Append(uiList_, overlay_);
  }
  // The order of appending is the order of layers: UI, then this callback, then the statistics.
  if (drawOnTop) drawOnTop(overlay_, width, height, *regular_);
  if (showStats) stats_.Draw(overlay_, *regular_, static_cast<float>(height) / 720.0f);
  renderer_->Render(scene_, overlay_, width, height);
  // Measured on the CPU around this call, and shown by the next frame's Record.
  drawSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
