/*
 * Computes engine torque and the sound blend directly from the settings and the current engine
 * speed, keeping no state between calls. Both map the speed onto the range between minimum and
 * maximum rpm and interpolate linearly inside it.
 */
#include "platform/vehicle/engine_model.h"

#include <algorithm>

namespace engine::vehicle {

float TorqueAt(const VehicleSettings& s, float rpm) {
  if (rpm >= s.maxEngineRpm) return 0.0f;
  // Keeping the peak 1 rpm inside both ends keeps the two divisors below from reaching zero; the
  // range must span at least 2 rpm for the clamp to be valid.
  float peak = std::clamp(s.maxTorqueRpm, s.minEngineRpm + 1.0f, s.maxEngineRpm - 1.0f);
  float share;
  if (rpm <= peak) {
    share = Lerp(0.55f, 1.0f, (rpm - s.minEngineRpm) / (peak - s.minEngineRpm));
  } else {
    share = Lerp(1.0f, 0.6f, (rpm - peak) / (s.maxEngineRpm - peak));
  }
  return std::max(0.0f, s.maxTorque) * share;
}

namespace {

// Where each band sits on the engine's range, 0 = minimum speed, 1 = rev limiter.
constexpr float kLowCentre = 0.25f, kMediumCentre = 0.55f, kHighCentre = 0.85f;

float Triangle(float n, float from, float peak, float to) {
  if (n <= from || n >= to) return 0.0f;
  return n <= peak ? (n - from) / (peak - from) : (to - n) / (to - peak);
}

}  // namespace

EngineSoundMix MixEngineSound(const VehicleSettings& s, float rpm, float load) {
  float range = std::max(1.0f, s.maxEngineRpm - s.minEngineRpm);
  float n = Clamp01((rpm - s.minEngineRpm) / range);
  float l = Clamp01(load);
  float drive = 0.35f + 0.65f * l;
  EngineSoundMix m;
  m.idleVolume = Clamp01(1.0f - n / kLowCentre) * (1.0f - 0.5f * l);
  // Neighbouring bands cross-fade: at n = 0.4 low and medium are both 0.5, then scaled by drive,
  // which is 0.35 with no load.
  m.lowVolume = Triangle(n, 0.0f, kLowCentre, kMediumCentre) * drive;
  m.mediumVolume = Triangle(n, kLowCentre, kMediumCentre, kHighCentre) * drive;
  m.highVolume = (n >= kHighCentre ? 1.0f : Triangle(n, kMediumCentre, kHighCentre, 2.0f)) * drive;
  auto pitch = [&](float centre) {
    float clipRpm = s.minEngineRpm + centre * range;
    // With a range of 1000 to 7000 rpm the low clip stands for 2500, so 5000 rpm plays it at pitch
    // 2.
    return std::clamp(std::max(rpm, s.minEngineRpm) / clipRpm, 0.5f, 2.5f);
  };
  m.idlePitch = pitch(0.0f);
  m.lowPitch = pitch(kLowCentre);
  m.mediumPitch = pitch(kMediumCentre);
  m.highPitch = pitch(kHighCentre);
  return m;
}

}  // namespace engine::vehicle
