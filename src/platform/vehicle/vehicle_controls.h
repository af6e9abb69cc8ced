#pragma once
// What the vehicle takes from the four driving inputs each frame, and the sports mode's
// changes to its settings.
#include "platform/vehicle/vehicle_settings.h"

namespace engine::vehicle {

/// The controls the vehicle applies: throttle, brake and handbrake 0..1, steering -1..1.
struct VehicleControls {
  float throttle = 0;
  float brake = 0;
  float steering = 0;
  float handbrake = 0;
  constexpr bool operator==(const VehicleControls&) const = default;
};

/// One reading of the shared inputs.
struct DrivingSample {
  float accel = 0, brake = 0, handBrake = 0, turn = 0;
  /// The current engine's driving inputs.
  static DrivingSample Shared();
};

/// Mapping of a controllable vehicle: steering and handbrake always straight through; the
/// automatic box in reverse drives on the brake pedal and brakes on the accelerator.
VehicleControls MapDrivingInputs(const DrivingSample& in, GearboxType gearbox, bool inReverse);

/// A vehicle that cannot be controlled stands on its handbrake.
constexpr VehicleControls kNotControllable{0, 0, 0, 1};

/// Linear drag of the body: little while the throttle is open, more when it is not.
constexpr float DragForThrottle(float throttle) {
  return throttle > 0 ? 0.01f : 0.2f;
}

/// Sports mode bookkeeping of one vehicle.
struct SportsModeState {
  bool effects = false;   ///< turbo and exhaust flame shown
  bool firstUse = false;  ///< set by the first switch-on; only then does switching off undo
};

/// Switches sports mode on or off: the effects always follow, the tuning changes are added on,
/// and taken off (back to the normal shift delay and threshold) only once it has been on.
void ApplySportsMode(VehicleSettings& s, SportsModeState& state, bool on);

/// Top speed as cruise control sets it: clamped to 10..400 km/h.
float ClampTopSpeed(float kmh);

}  // namespace engine::vehicle
