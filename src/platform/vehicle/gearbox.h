#pragma once
// The gearbox: gear ratios, shifting with a delay, and the automatic box's change of direction.
#include "platform/vehicle/vehicle_settings.h"

namespace engine::vehicle {

/// Below this forward speed (km/h, either way) the vehicle counts as about stopped.
constexpr float kAboutStoppedKmh = 1.5f;

struct GearboxInput {
  float shaftRpm = 0;         ///< wheel speed times the final drive, before the gear (>= 0)
  float forwardSpeedKmh = 0;  ///< along the vehicle's nose, negative backwards
  float throttle = 0;         ///< 0..1, as the vehicle applies it
  float brake = 0;            ///< 0..1, as the vehicle applies it
};

class Gearbox {
 public:
  /// Gear -1 is reverse, 0 neutral, 1.. the forward gears. Starts in first.
  int Gear() const { return gear_; }
  bool InReverse() const { return gear_ < 0; }
  /// True while a shift is under way: no drive reaches the wheels.
  bool Shifting() const { return shiftTimer_ > 0; }
  /// Signed ratio of the current gear (reverse negative, neutral and shifting 0).
  float Ratio(const VehicleSettings& s) const;
  /// Ratio of any gear, ignoring a shift under way.
  static float RatioOf(const VehicleSettings& s, int gear);

  /// One fixed step. Returns true when the automatic box changed direction in it, so the
  /// vehicle swaps throttle and brake at once (the pedals mean the other thing now).
  bool Update(const VehicleSettings& s, const GearboxInput& in, float dt);

  /// Manual and semi-automatic shifting; both go through neutral between first and reverse.
  void ShiftUp(const VehicleSettings& s);
  void ShiftDown(const VehicleSettings& s);
  /// Back to first, nothing pending (after a reset of the vehicle, for example).
  void Reset();

 private:
  void StartShift(const VehicleSettings& s, int to);

  int gear_ = 1;
  int pending_ = 1;
  float shiftTimer_ = 0;
};

}  // namespace engine::vehicle
