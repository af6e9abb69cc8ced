#pragma once
// The vehicle controller component: a car on its object's Rigidbody and colliders. Each frame it
// reads the four driving inputs (through VehicleModel::Update); the game calls its
// operations: reset, repair, top speed, sports mode, current speed.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/vehicle/driving_action.h"
#include "platform/vehicle/vehicle_model.h"
#include "platform/vehicle/vehicle_settings.h"

namespace engine {

class AudioClip;
class AudioSource;
class GameObject;
class Transform;

class VehicleController : public Behaviour {
  VH_COMPONENT(VehicleController)
 public:
  /// Every tunable; read when the car is built (Start), changed later through Settings().
  vehicle::VehicleSettings settings;
  /// False: throttle, brake and steering 0, handbrake 1, whatever the inputs say.
  bool canControl = true;
  /// True while another controller (a script, an autopilot) drives through SetControls.
  bool externalController = false;
  /// The four engine sound sources (looping, on the vehicle): low, medium and high engine
  /// speed and idle. Their volume and pitch follow the engine every frame.
  Ref<AudioSource> engineSoundLow, engineSoundMedium, engineSoundHigh, engineSoundIdle;
  /// Shown while sports mode is on.
  Ref<GameObject> turboEffect;
  Ref<GameObject> exhaustFlameEffect;
  /// Wheel meshes, in the order of settings.wheels; placed on the wheels every frame.
  std::vector<Ref<Transform>> wheelModels;
  /// Light groups, switched active and inactive every frame: the head lights while
  /// headLightsOn, the brake lights while the car is braked (in reverse that is the accelerator
  /// pedal), the reversing lights while the gearbox is in reverse.
  Ref<GameObject> headLights, brakeLights, reverseLights;
  bool headLightsOn = false;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  /// A hit also asks the game controllers to rumble, from this closing speed (m/s) on, fully
  /// from kRumbleFullSpeed.
  static constexpr float kRumbleMinSpeed = 0.5f;
  static constexpr float kRumbleFullSpeed = 6.0f;
  void OnCollisionEnter(const Collision& collision) override;

  // Operations of the game ---------------------------------------------------------------
  /// Upright, same heading, 3 units up, velocities kept.
  void ResetVehicle();
  /// The dents are taken out in the next frame.
  void RequestRepair();
  bool repairNow() const;
  /// Top speed clamped to 10..400 km/h.
  void SetTopSpeed(float kmh);
  float TopSpeed() const;
  /// Speed over ground, km/h.
  float CurrentSpeed() const;
  /// Sports mode on or off; `clips` (low, medium, high, idle) become the engine sounds.
  void SetSportsMode(bool on, const std::vector<std::shared_ptr<AudioClip>>& clips);
  void SetSportsMode(bool on) { SetSportsMode(on, {}); }
  bool SportsModeFirstUse() const;
  void ClearSportsModeFirstUse();
  /// The controls of another controller (externalController must be on).
  void SetControls(const vehicle::VehicleControls& controls);
  /// The headlight switch.
  void SetHeadLights(bool on) { headLightsOn = on; }

  /// Told of every driving action on this car while set: the car's own operations (respawn,
  /// repair, sports mode, a top speed) report themselves, the HUD reports the rest (gear, lights,
  /// horn). An input track records through it.
  std::function<void(DrivingAction action, float value)> onDrivingAction;
  void NoteDrivingAction(DrivingAction action, float value = 0) {
    if (onDrivingAction) onDrivingAction(action, value);
  }

  /// The car itself, once built (from Start on); nullptr before.
  vehicle::VehicleModel* model() const { return model_.get(); }

 private:
  void Build();
  void DriveEngineSounds();
  void DriveLights();
  std::unique_ptr<vehicle::VehicleModel> model_;
  vehicle::SportsModeState sportsBeforeBuild_;
};

}  // namespace engine
