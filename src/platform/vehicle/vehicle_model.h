#pragma once
// A car on Bullet's raycast vehicle: body, wheels, engine, gearbox, brakes, steering, top speed,
// damage, sports mode, and the reading of the driving inputs. It steps inside the
// physics world's step (as a Bullet action), so the engine's fixed step drives it; its
// per-frame part is Update().
#include <cstdint>
#include <memory>

#include "platform/physics/world.h"
#include "platform/vehicle/damage_model.h"
#include "platform/vehicle/engine_model.h"
#include "platform/vehicle/gearbox.h"
#include "platform/vehicle/vehicle_controls.h"
#include "platform/vehicle/vehicle_settings.h"

namespace engine::vehicle {

class VehicleModel {
 public:
  /// Builds the vehicle's body and wheels in `world` at `pose`. The world must outlive it.
  /// `colliderUserData` tags the body's collider (the component layer keeps its id there).
  VehicleModel(physics::World& world, const VehicleSettings& settings, const physics::Pose& pose,
               std::uint64_t colliderUserData = 0);
  /// Builds the wheels on a body that already exists with its colliders (a Rigidbody
  /// component's); the settings' mass and centre of mass are given to it. The body stays the
  /// owner's.
  VehicleModel(physics::World& world, const VehicleSettings& settings, physics::BodyId body);
  ~VehicleModel();
  VehicleModel(const VehicleModel&) = delete;
  VehicleModel& operator=(const VehicleModel&) = delete;

  // --- per frame ------------------------------------------------------------------------
  /// The vehicle's own per-frame step: takes the controls (shared inputs, another
  /// controller's, or those of a vehicle that cannot be controlled) and carries out a repair
  /// request.
  void Update();

  bool CanControl() const;
  void SetCanControl(bool canControl);
  /// Another controller (a script, an autopilot) drives: the shared inputs are not read.
  void SetExternalControls(const VehicleControls& controls);
  void ReleaseExternalControls();
  bool ExternallyControlled() const;
  /// The controls in force.
  const VehicleControls& Controls() const;
  /// The linear drag in force on the body (it follows the throttle read from the shared inputs).
  float AppliedDrag() const;
  /// Puts exactly these controls and this body drag in force, as a replay does before each
  /// physics step: what a recorded step read, bit for bit. The shared inputs are not read until
  /// ReleaseExternalControls.
  void SetStepControls(const VehicleControls& controls, float drag);

  // --- operations the game calls ----------------------------------------------------------
  /// Upright, same heading, 3 units up; velocities unchanged.
  void Reset();
  /// Asks for the dents to be repaired at the next Update.
  void RequestRepair();
  bool RepairRequested() const;
  /// Top speed clamped to 10..400 km/h, then the settings applied again.
  void SetTopSpeed(float kmh);
  float TopSpeed() const;
  /// Speed over ground in km/h (never negative): motion along the car's up axis (a drop, the
  /// springs) does not count.
  float CurrentSpeed() const;
  /// Sports mode on or off, then the settings applied again.
  void SetSportsMode(bool on);
  const SportsModeState& SportsMode() const;
  /// Clears the first-use flag (a new run starts).
  void ClearSportsModeFirstUse();
  /// Takes over sports mode bookkeeping kept before the vehicle was built (settings unchanged).
  void SetSportsModeState(const SportsModeState& state);

  // --- state ------------------------------------------------------------------------------
  int Gear() const;
  bool InReverse() const;
  Gearbox& GetGearbox();
  float EngineRpm() const;
  /// Speed along the vehicle's nose, km/h, negative when rolling backwards.
  float ForwardSpeedKmh() const;
  EngineSoundMix EngineSound() const;
  /// Current steering angle of the steered wheels, degrees.
  float SteerAngle() const;

  VehicleSettings& Settings();
  const VehicleSettings& Settings() const;
  /// Pushes changed settings into the body and the wheels (the wheel count and chassis box
  /// stay as built).
  void ApplySettings();

  physics::BodyId Body() const;
  physics::ColliderId ChassisCollider() const;
  int WheelCount() const;
  physics::Pose WheelPose(int wheel) const;
  bool WheelGrounded(int wheel) const;

  DamageModel& Damage();
  const DamageModel& Damage() const;
  /// Feeds a contact of the world; dents the body when it involves it hard enough. Returns
  /// true when it dented.
  bool OnContact(const physics::ContactEvent& contact);
  /// A hit at a world point, pushing the car along `push`, at `closingSpeed` m/s.
  bool OnImpact(Vec3 point, Vec3 push, float closingSpeed);

  struct Impl;

 private:
  void BuildWheels();
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::vehicle
