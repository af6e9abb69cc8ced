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
#include "platform/render/scene/dynamic_scale.h"
#include "platform/render/scene/frame_stats_overlay.h"
#include "platform/render/scene/gpu_cache.h"
#include "platform/render/scene/render_scene.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_overlay.h"

namespace engine {

class FrameRenderer {
 public:
  // The player's render settings (settings store keys, integers). Each frame reads them, so a
  // change shows from the next frame.
  /// Sun shadows: 1 on (default), 0 off.
  static constexpr const char* kShadowsSetting = "render.shadows";
  /// Edge smoothing of the 3D picture: 0 off, 1 post filter (default), 2 multisampling (4x where
  /// the context offers it, else the post filter).
  static constexpr const char* kAntialiasSetting = "render.antialias";
  /// 3D resolution in percent of the window's, 50..100 (default 100); the UI stays sharp.
  static constexpr const char* kScaleSetting = "render.scale";
  /// 1 (default): frames that take longer than a 60th of a second lower the 3D resolution, down
  /// to half of render.scale, and it climbs back when there is time to spare (DynamicScale);
  /// 0: fixed.
  static constexpr const char* kDynamicScaleSetting = "render.dynamicScale";
  /// Size of the UI in percent of its designed size, 75..125 (default 100).
  static constexpr const char* kUiScaleSetting = "render.uiScale";

  /// Builds the renderer on the current context and loads the UI fonts from `assetsDir`/Fonts.
  /// Null and `error` on failure.
  static std::unique_ptr<FrameRenderer> Create(Engine& engine, std::string& error);

  /// A scene change never shows half built: the frame on screen stays the last one before the
  /// change (the loading screen) until the new scene's first complete frame, the first in which
  /// every behaviour of it has started, and then fades into the new frames over this time.
  static constexpr double kSceneFadeSeconds = 0.3;
  /// A scene whose behaviours never all start keeps the old frame up no longer than this.
  static constexpr double kMaxHoldSeconds = 1.0;

  /// Renders the engine's scene and UI at `width` x `height` pixels, or, while a new scene has
  /// not started yet, keeps the frame before it (see kSceneFadeSeconds).
  void Draw(int width, int height);
  /// Off: every Draw shows the engine as it is (one-off captures want that).
  bool holdSceneChanges = true;
  /// True when the last Draw kept the frame before a scene change instead of rendering.
  bool lastDrawHeld() const { return held_; }
  /// How much of the frame before a scene change covers the last frame drawn, 0..1.
  float sceneFade() const { return fade_; }
  /// Writes the last frame as a PNG; "" or the reason.
  std::string Capture(const std::string& path) { return renderer_->Capture(path); }

  /// Drawn after the UI, over everything (the house ads of the ad SDK).
  std::function<void(render::OverlayList&, int width, int height, render::Font& font)> drawOnTop;

  render::Renderer& renderer() { return *renderer_; }
  /// The frame-time overlay, switched by F3 (or here).
  bool showStats = false;
  const FrameStatsOverlay& stats() const { return stats_; }
  /// The 3D resolution the dynamic scale is at (1 when it is off).
  float dynamicScale() const { return dynamic_.scale(); }
  /// Seconds per refresh while the window holds each frame to the display's refresh (vsync),
  /// 0 when it does not: the dynamic scale reads the time between frames accordingly.
  void SetDisplayInterval(double seconds) { dynamic_.SetDisplayInterval(seconds); }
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
  void ChooseQuality();

  const std::string shadowsKey_ = kShadowsSetting, antialiasKey_ = kAntialiasSetting,
                    scaleKey_ = kScaleSetting, dynamicKey_ = kDynamicScaleSetting,
                    uiScaleKey_ = kUiScaleSetting;
  // Dynamic resolution: when the last frame was drawn and the scale chosen from the times.
  double lastDraw_ = 0;
  DynamicScale dynamic_;
  // Scene changes: the activations seen, whether the frame before one is held, and the fade.
  int seenActivations_ = 0;
  bool holding_ = false, held_ = false;
  double heldSeconds_ = 0, fadeLeft_ = 0;
  float fade_ = 0;
  bool HoldForSceneChange();
  FrameStatsOverlay stats_;
  double drawSeconds_ = 0;
  render::SceneDrawList scene_;
  render::OverlayList overlay_;
  UiDrawList uiList_;
};

}  // namespace engine
