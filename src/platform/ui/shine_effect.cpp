/*
 * Sweeps a tilted band of colour across the widget. Update turns elapsed time into a progress from
 * 0 to 1, and Draw places the band from it, drawing nothing at either end.
 */
#include "platform/ui/shine_effect.h"

#include <algorithm>

#include "platform/engine/time.h"

namespace engine {

void ShineEffect::Play() {
  playing_ = true;
  elapsed_ = 0;
  progress_ = 0;
}

// Without a reset the band freezes where it is.
void ShineEffect::Stop(bool reset) {
  playing_ = false;
  if (reset) {
    elapsed_ = 0;
    progress_ = 0;
  }
}

void ShineEffect::OnEnable() {
  UIBehaviour::OnEnable();
  if (playOnEnable) Play();
}

void ShineEffect::Update() {
  if (!playing_) return;
  elapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  // Keeps the division valid for a zero duration.
  float sweep = std::max(duration, 1e-4f);
  if (elapsed_ < sweep) {
    progress_ = elapsed_ / sweep;
    return;
  }
  // Also hides the band during the loop delay.
  progress_ = 1;
  if (!loop) {
    playing_ = false;
    return;
  }
  float cycle = sweep + std::max(loopDelay, 0.0f);
  if (elapsed_ >= cycle) {
    // Carries the overshoot into the next round: sweep 1 and delay 2 make a cycle of 3, so 3.25
    // resumes at 0.25.
    elapsed_ = std::fmod(elapsed_ - cycle, cycle);
    progress_ = std::min(elapsed_ / sweep, 1.0f);
  }
}

void ShineEffect::Draw(UiDrawContext& ctx) {
  if (progress_ <= 0 || progress_ >= 1) return;
  const UiRect& r = ctx.layout.rect;
  float band = r.width * std::max(width, 0.0f);
  // Runs from just outside the left edge to just past the right one.
  float x = r.x - band + progress_ * (r.width + band);
  // Taller than the widget so the tilted band still spans it top to bottom.
  UiRect local{x, r.y - r.height * 0.5f, band, r.height * 2};
  UiDrawCommand& cmd = ctx.Add(UiDrawKind::Quad, local, color, this);
  cmd.rotation += angle;
  // Cuts off what the tilt and extra height push outside the widget.
  cmd.clipped = true;
  cmd.clip = ctx.ScreenBounds(r);
}

}  // namespace engine
