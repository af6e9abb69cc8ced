#pragma once
// The dynamic 3D resolution: from the time between frames it picks the share of the window's
// resolution the 3D picture is drawn at, so that frames keep to 60 a second where the machine
// allows it. The UI is drawn at full size whatever the scale.

namespace engine {

class DynamicScale {
 public:
  static constexpr float kFloor = 0.5f, kStep = 0.05f;
  /// Frames not held to the display: lowered while the smoothed frame time is above the first,
  /// raised while it is below the second (a step changes the time by some 5-10%).
  static constexpr double kLowerAbove = 1.0 / 62, kRaiseBelow = 1.0 / 75;
  /// Frames held to the display: the frames between tries of one step higher, at first and at
  /// most (the wait doubles each time the step proved too much).
  static constexpr int kFirstProbeWait = 120, kMaxProbeWait = 1920;

  /// `seconds` per refresh when the display holds each frame until its next refresh (vsync),
  /// 0 when frames follow one another freely.
  void SetDisplayInterval(double seconds) { interval_ = seconds > 0 ? seconds : 0; }
  /// One frame `period` seconds after the one before; returns the scale, kFloor..1. A gap of a
  /// quarter second or more is a pause (a load, the window hidden), not a slow frame.
  float Update(double period);
  float scale() const { return scale_; }
  /// Back to full resolution (the player switched the dynamic scale off).
  void Reset();

 private:
  // Whether the display holds the frames: with vsync on, a frame that makes it takes one whole
  // refresh, so on-time frames say nothing about the room left.
  bool Held() const { return interval_ > 0 && smoothed_ > interval_ * 0.9; }
  void Raise();

  double interval_ = 0, smoothed_ = 0;
  float scale_ = 1.0f;
  int settle_ = 0;
  int onTime_ = 0, probeWait_ = kFirstProbeWait;
  int sinceProbe_ = -1;  // frames since the last try of a higher step, -1: none pending
};

}  // namespace engine
