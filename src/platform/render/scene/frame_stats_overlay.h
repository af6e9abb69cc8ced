#pragma once
// The frame-time overlay (F3): frames per second, the frame's time, draw calls, and where the
// time went (physics, game logic, drawing), averaged over the last half second so it can be
// read, drawn over everything in the top-left corner.
#include <string>

#include "platform/engine/time.h"
#include "platform/render/font.h"
#include "platform/render/overlay.h"
#include "platform/render/renderer.h"

namespace engine {

class FrameStatsOverlay {
 public:
  /// Adds this frame's figures: its length and phases (seconds) and what the renderer did.
  void Record(double frameSeconds, const FrameTimings& phases, double drawSeconds,
              const render::FrameStats& stats);
  /// Draws the panel into `overlay`.
  void Draw(render::OverlayList& overlay, render::Font& font, float uiScale) const;

  /// The text the panel shows (tests read it).
  const std::string& text() const { return text_; }

 private:
  double sumFrame_ = 0, sumPhysics_ = 0, sumLogic_ = 0, sumDraw_ = 0;
  int frames_ = 0;
  std::string text_ = "measuring...";
};

}  // namespace engine
