/*
 * Turns raw driving inputs into bounded vehicle controls and edits the vehicle's settings for
 * sports mode. MapDrivingInputs keeps no state, so its result depends only on the sample, gearbox
 * type and direction passed in.
 */
#include "platform/vehicle/vehicle_controls.h"

#include <algorithm>

#include "platform/engine/driving_inputs.h"

namespace engine::vehicle {

DrivingSample DrivingSample::Shared() {
  const DrivingInputValues& in = CurrentDrivingInputs();
  return {in.accel, in.brake, in.handBrake, in.turn};
}

VehicleControls MapDrivingInputs(const DrivingSample& in, GearboxType gearbox, bool inReverse) {
  VehicleControls c;
  c.steering = in.turn;
  c.handbrake = in.handBrake;
  // With the brake pedal at 0.8 and the accelerator at 0, reverse gives throttle 0.8 and brake 0.
  if (gearbox == GearboxType::Automatic && inReverse) {
    c.throttle = Clamp01(in.brake);
    c.brake = Clamp01(in.accel);
  } else {
    c.throttle = Clamp01(in.accel);
    c.brake = Clamp01(in.brake);
  }
  // Last, whatever came before: a negative accelerator gives no throttle.
  c.throttle = Clamp01(c.throttle);
  c.brake = Clamp01(c.brake);
  c.handbrake = Clamp01(c.handbrake);
  c.steering = std::clamp(c.steering, -1.0f, 1.0f);
  return c;
}

// Shift delay and threshold are set to fixed values, the rest moves by differences: a top speed of
// 180 becomes 205 when switched on and 180 again when switched off.
void ApplySportsMode(VehicleSettings& s, SportsModeState& state, bool on) {
  state.effects = on;
  if (on) {
    s.shiftDelay = 0.1f;
    s.shiftThreshold = 0.5f;
    s.upshiftRpm += 2500.0f;
    s.topSpeed += 25.0f;
    s.maxTorque += 120.0f;
    s.maxTorqueRpm += 1500.0f;
    s.minEngineRpm += 300.0f;
    state.firstUse = true;
  } else if (state.firstUse) {
    s.shiftDelay = 0.2f;
    s.shiftThreshold = 0.6f;
    s.upshiftRpm -= 2500.0f;
    s.topSpeed -= 25.0f;
    s.maxTorque -= 120.0f;
    s.maxTorqueRpm -= 1500.0f;
    s.minEngineRpm -= 300.0f;
  }
}

float ClampTopSpeed(float kmh) {
  return std::clamp(kmh, 10.0f, 400.0f);
}

}  // namespace engine::vehicle
