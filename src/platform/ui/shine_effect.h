#pragma once
// A band of light that sweeps across a widget, left to right, to draw the eye to it (the play
// button, a reward). It draws over the graphics before it on the same object and is clipped to
// the object's rectangle. It runs on unscaled time by default, so it shines on a paused screen.
#include "platform/ui/graphic.h"
#include "platform/ui/ui_behaviour.h"

namespace engine {

class ShineEffect : public UIBehaviour, public UiDrawable {
  VH_COMPONENT(ShineEffect)
 public:
  Color color{1, 1, 1, 0.6f};
  /// Band width as a fraction of the widget's width.
  float width = 0.25f;
  /// Tilt of the band, degrees counter-clockwise.
  float angle = 20;
  /// Seconds per sweep.
  float duration = 1;
  bool loop = true;
  /// Seconds between sweeps when looping.
  float loopDelay = 1;
  bool playOnEnable = true;
  bool ignoreTimeScale = true;

  /// Starts a sweep from the beginning.
  void Play();
  /// Stops; with `reset` the band goes back to its start (off the widget), otherwise it stays
  /// where it is.
  void Stop(bool reset);
  bool isPlaying() const { return playing_; }
  /// How far the band has come, 0 (before the left edge) .. 1 (past the right edge).
  float progress() const { return progress_; }

  UiDrawable* asDrawable() override { return this; }
  void OnEnable() override;
  void Update() override;
  void Draw(UiDrawContext& ctx) override;

 private:
  bool playing_ = false;
  float elapsed_ = 0;
  float progress_ = 0;
};

}  // namespace engine
