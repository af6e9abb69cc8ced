#include "platform/render/scene/dynamic_scale.h"

#include <algorithm>

namespace engine {

void DynamicScale::Reset() {
  const double interval = interval_;
  *this = DynamicScale{};
  interval_ = interval;
}

void DynamicScale::Raise() {
  scale_ = std::min(1.0f, scale_ + kStep);
  settle_ = 30;
  onTime_ = 0;
}

float DynamicScale::Update(double period) {
  if (period <= 0 || period >= 0.25) return scale_;
  smoothed_ = smoothed_ > 0 ? smoothed_ * 0.9 + period * 0.1 : period;
  if (sinceProbe_ >= 0) ++sinceProbe_;
  // Down quickly when frames run long, up slowly when there is room; each change waits for
  // the frames it affects before the next.
  if (settle_ > 0) {
    --settle_;
    return scale_;
  }
  const bool held = Held();
  // Held to the display, a frame is slow only when it misses its refresh: one miss in the
  // smoothed time is enough.
  const double lowerAbove = held ? interval_ * 1.04 : kLowerAbove;
  if (smoothed_ > lowerAbove) {
    if (scale_ > kFloor) {
      scale_ = std::max(kFloor, scale_ - kStep);
      settle_ = 8;
    }
    // A step tried lately was one too many: wait longer before the next try.
    if (sinceProbe_ >= 0 && sinceProbe_ <= kFirstProbeWait)
      probeWait_ = std::min(probeWait_ * 2, kMaxProbeWait);
    sinceProbe_ = -1;
    onTime_ = 0;
    return scale_;
  }
  if (scale_ >= 1.0f) return scale_;
  if (!held) {
    if (smoothed_ < kRaiseBelow) Raise();
    return scale_;
  }
  if (++onTime_ >= probeWait_) {
    Raise();
    sinceProbe_ = 0;
  }
  return scale_;
}

}  // namespace engine
