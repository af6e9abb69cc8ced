/*
 * Averages frame timings over windows of half a second and shows them as a text panel. Record adds
 * up each frame and rewrites the text only when a window is full, so the figures hold still long
 * enough to read; Draw repeats the latest text in between.
 */
#include "platform/render/scene/frame_stats_overlay.h"

#include <cstdio>

namespace engine {

void FrameStatsOverlay::Record(double frameSeconds, const FrameTimings& phases, double drawSeconds,
                               const render::FrameStats& stats) {
  sumFrame_ += frameSeconds;
  sumPhysics_ += phases.fixedSteps;
  sumLogic_ += phases.updates;
  sumDraw_ += drawSeconds;
  ++frames_;
  // The window is measured in time, not frames: at 20 ms a frame it fills after about 25. Past
  // this line the sum and the count are above zero, so the divisions below are sound.
  if (sumFrame_ < 0.5) return;
  const double n = frames_;
  const char* aa = stats.antialias == render::Antialias::Off          ? "off"
                   : stats.antialias == render::Antialias::PostFilter ? "filter"
                                                                      : "4x MSAA";
  char buf[256];
  // Times are averages over the window; draw calls, 3D size and antialiasing come from the latest
  // frame alone. Text beyond the buffer would be cut off, not overrun it.
  std::snprintf(buf, sizeof buf,
                "%.0f fps  %.1f ms\n"
                "draw calls %u (3D %u, shadows %u, UI %u)\n"
                "physics %.1f ms  logic %.1f ms  render %.1f ms\n"
                "3D %dx%d  AA %s",
                n / sumFrame_, sumFrame_ / n * 1000, stats.drawCalls, stats.sceneDrawCalls,
                stats.shadowDrawCalls, stats.overlayDrawCalls, sumPhysics_ / n * 1000,
                sumLogic_ / n * 1000, sumDraw_ / n * 1000, stats.sceneWidth, stats.sceneHeight, aa);
  text_ = buf;
  sumFrame_ = sumPhysics_ = sumLogic_ = sumDraw_ = 0;
  frames_ = 0;
}

void FrameStatsOverlay::Draw(render::OverlayList& overlay, render::Font& font,
                             float uiScale) const {
  const float s = uiScale;
  render::QuadCommand panel;
  // Sizes are for a scale of 1; at 1.5 the width of 470 becomes 705.
  panel.rect = {8 * s, 8 * s, 470 * s, 118 * s};
  panel.color = Color(0, 0, 0, 0.72f);
  overlay.AddQuad(panel);
  render::TextStyle style;
  style.fontSize = static_cast<int>(20 * s);
  style.color = Color(0.95f, 0.97f, 0.9f);
  style.wrap = false;
  style.richText = false;
  overlay.AddText({18 * s, 14 * s, 450 * s, 108 * s}, font, nullptr, text_, style);
}

}  // namespace engine
