#pragma once
// Every tunable of a vehicle, in one plain record so a vehicle's data file can fill it.
// Units: metres, kilograms, newtons, newton-metres, seconds, km/h for speeds, rpm for engine
// speeds, degrees for angles.
#include <vector>

#include "platform/engine/math.h"

namespace engine::vehicle {

enum class GearboxType { Manual, SemiAutomatic, Automatic };

struct WheelSettings {
  Vec3 position{};  ///< top of the suspension travel, in the vehicle's frame
  float radius = 0.34f;
  bool steered = false;
  bool driven = false;
  bool handbrake = false;  ///< the rear wheels
};

struct VehicleSettings {
  // Body
  float mass = 1350.0f;
  Vec3 chassisSize{1.8f, 0.8f, 4.2f};  ///< the box collider of the body
  Vec3 chassisCenter{0, 0.75f, 0};     ///< its centre in the vehicle's frame
  Vec3 centerOfMass{0, 0.45f, 0.05f};  ///< low, so the car does not roll over in turns
  float angularDrag = 0.05f;
  std::vector<WheelSettings> wheels = {
      {{-0.8f, 0.5f, 1.35f}, 0.34f, true, false, false},
      {{0.8f, 0.5f, 1.35f}, 0.34f, true, false, false},
      {{-0.8f, 0.5f, -1.3f}, 0.34f, false, true, true},
      {{0.8f, 0.5f, -1.3f}, 0.34f, false, true, true},
  };

  // Suspension (Bullet's raycast wheel: stiffness and damping per unit of the body's mass)
  float suspensionRestLength = 0.3f;
  float suspensionStiffness = 30.0f;
  float suspensionCompression = 3.0f;  ///< damping while compressing
  float suspensionRelaxation = 4.0f;   ///< damping while extending
  float maxSuspensionTravel = 0.3f;
  float maxSuspensionForce = 30000.0f;
  float rollInfluence = 0.1f;  ///< 1 is a real car's roll, less keeps it upright

  // Tyres
  float frictionSlip = 2.0f;           ///< grip, about the friction coefficient
  float handbrakeFrictionSlip = 0.7f;  ///< grip of the handbrake wheels while it is pulled

  // Engine
  float minEngineRpm = 800.0f;
  float maxEngineRpm = 8500.0f;  ///< rev limiter: no torque from here on
  float maxTorqueRpm = 3500.0f;  ///< engine speed of maximum torque
  float maxTorque = 320.0f;
  float upshiftRpm = 5200.0f;

  // Gearbox
  GearboxType gearbox = GearboxType::Automatic;
  std::vector<float> gearRatios = {3.4f, 2.2f, 1.6f, 1.25f, 1.0f, 0.82f};
  float reverseRatio = 3.2f;
  float finalDrive = 3.7f;
  float shiftDelay = 0.2f;      ///< seconds without drive while a gear changes
  float shiftThreshold = 0.6f;  ///< shift down when the lower gear would turn below
                                ///< this share of the upshift speed

  // Brakes
  float brakeForce = 3500.0f;      ///< per wheel
  float handbrakeForce = 6000.0f;  ///< per handbrake wheel

  // Steering
  float maxSteerAngle = 38.0f;       ///< at standstill
  float highSpeedSteerAngle = 8.0f;  ///< at and above highSpeedSteerAngleAtSpeed
  float highSpeedSteerAngleAtSpeed = 120.0f;
  float steerSpeed = 180.0f;  ///< degrees per second the wheels turn at most

  // Speed
  float topSpeed = 160.0f;
  float maxReverseSpeed = 40.0f;

  // Damage
  float damageSpeedThreshold = 4.0f;  ///< closing speed (m/s) below which nothing dents
  float dentDepthPerSpeed = 0.015f;   ///< metres of dent per m/s above the threshold
  float maxDentDepth = 0.15f;
  float dentRadius = 0.6f;
  int maxDents = 16;
};

}  // namespace engine::vehicle
