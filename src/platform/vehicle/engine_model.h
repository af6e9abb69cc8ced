#pragma once
// The engine's torque over its speed, and how the four engine sounds blend.
#include "platform/vehicle/vehicle_settings.h"

namespace engine::vehicle {

/// Torque in N·m at `rpm`: rising from 55 % at the minimum speed to the maximum at
/// maxTorqueRpm, falling to 60 % at the rev limiter, none beyond it.
float TorqueAt(const VehicleSettings& s, float rpm);

/// Volume (0..1) and pitch of the four engine sound sources.
struct EngineSoundMix {
  float lowVolume = 0, mediumVolume = 0, highVolume = 0, idleVolume = 0;
  float lowPitch = 1, mediumPitch = 1, highPitch = 1, idlePitch = 1;
};

/// Blend by engine speed: idle near the minimum speed, then low, medium and high bands; each
/// source's pitch is the engine speed over the speed its clip stands for. `load` is the throttle
/// (0..1): the driving bands get louder under load, the idle quieter.
EngineSoundMix MixEngineSound(const VehicleSettings& s, float rpm, float load);

}  // namespace engine::vehicle
