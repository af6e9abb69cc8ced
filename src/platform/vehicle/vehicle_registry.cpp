/*
 * Enters the vehicle and its camera in the engine's type registry, pairing text names with enum
 * values, members and methods so that data can reach them by name. One function does it all, from
 * the inside out: the gearbox enum and the wheel record come before the vehicle settings that hold
 * them, and the settings records before the components. It builds no vehicle and keeps no state of
 * its own. The strings are what data refers to, so they must stay the same even when a C++ member
 * is renamed.
 */
#include "platform/vehicle/vehicle_registry.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/registry.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace engine {

using vehicle::CameraMode;
using vehicle::GearboxType;
using vehicle::VehicleCameraSettings;
using vehicle::VehicleSettings;
using vehicle::WheelSettings;

void RegisterVehicleTypes() {
  Registry& r = Registry::Get();
  // Each value is tied to a name and not to its number, so the enumerators can be reordered, but a
  // new one needs its own pair here before data can name it.
  r.Enum<GearboxType>("GearboxType", {{"Manual", GearboxType::Manual},
                                      {"SemiAutomatic", GearboxType::SemiAutomatic},
                                      {"Automatic", GearboxType::Automatic}});
  // The struct's defaults leave all three role flags false, so a wheel given only a position
  // neither steers, drives nor answers the handbrake. The flags are independent: the default car
  // steers with the front pair and has drive and handbrake on the rear pair.
  r.Record<WheelSettings>("WheelSettings")
      .Field("position", &WheelSettings::position)
      .Field("radius", &WheelSettings::radius)
      .Field("steered", &WheelSettings::steered)
      .Field("driven", &WheelSettings::driven)
      .Field("handbrake", &WheelSettings::handbrake);
  // A tunable added to the struct also needs a line here to be settable by name. Fields are bound
  // one by one with no range given, so the data has to keep related values in step, as the
  // defaults do: 800 rpm minimum, 3500 at peak torque, 5200 for the upshift, 8500 at the limiter.
  r.Record<VehicleSettings>("VehicleSettings")
      .Field("mass", &VehicleSettings::mass)
      .Field("chassisSize", &VehicleSettings::chassisSize)
      .Field("chassisCenter", &VehicleSettings::chassisCenter)
      .Field("centerOfMass", &VehicleSettings::centerOfMass)
      .Field("angularDrag", &VehicleSettings::angularDrag)
      .Field("wheels", &VehicleSettings::wheels)
      .Field("suspensionRestLength", &VehicleSettings::suspensionRestLength)
      .Field("suspensionStiffness", &VehicleSettings::suspensionStiffness)
      .Field("suspensionCompression", &VehicleSettings::suspensionCompression)
      .Field("suspensionRelaxation", &VehicleSettings::suspensionRelaxation)
      .Field("maxSuspensionTravel", &VehicleSettings::maxSuspensionTravel)
      .Field("maxSuspensionForce", &VehicleSettings::maxSuspensionForce)
      .Field("rollInfluence", &VehicleSettings::rollInfluence)
      .Field("frictionSlip", &VehicleSettings::frictionSlip)
      .Field("handbrakeFrictionSlip", &VehicleSettings::handbrakeFrictionSlip)
      .Field("minEngineRpm", &VehicleSettings::minEngineRpm)
      .Field("maxEngineRpm", &VehicleSettings::maxEngineRpm)
      .Field("maxTorqueRpm", &VehicleSettings::maxTorqueRpm)
      .Field("maxTorque", &VehicleSettings::maxTorque)
      .Field("upshiftRpm", &VehicleSettings::upshiftRpm)
      .Field("gearbox", &VehicleSettings::gearbox)
      .Field("gearRatios", &VehicleSettings::gearRatios)
      .Field("reverseRatio", &VehicleSettings::reverseRatio)
      .Field("finalDrive", &VehicleSettings::finalDrive)
      .Field("shiftDelay", &VehicleSettings::shiftDelay)
      .Field("shiftThreshold", &VehicleSettings::shiftThreshold)
      .Field("brakeForce", &VehicleSettings::brakeForce)
      .Field("handbrakeForce", &VehicleSettings::handbrakeForce)
      .Field("maxSteerAngle", &VehicleSettings::maxSteerAngle)
      .Field("highSpeedSteerAngle", &VehicleSettings::highSpeedSteerAngle)
      .Field("highSpeedSteerAngleAtSpeed", &VehicleSettings::highSpeedSteerAngleAtSpeed)
      .Field("steerSpeed", &VehicleSettings::steerSpeed)
      .Field("topSpeed", &VehicleSettings::topSpeed)
      .Field("maxReverseSpeed", &VehicleSettings::maxReverseSpeed)
      .Field("damageSpeedThreshold", &VehicleSettings::damageSpeedThreshold)
      .Field("dentDepthPerSpeed", &VehicleSettings::dentDepthPerSpeed)
      .Field("maxDentDepth", &VehicleSettings::maxDentDepth)
      .Field("dentRadius", &VehicleSettings::dentRadius)
      .Field("maxDents", &VehicleSettings::maxDents);

  // Makes an accessor for one slot of the enabled flags, since a pointer to member cannot name a
  // single element. The mode is captured by value because the accessor outlives this call, and the
  // explicit bool& return lets writes reach the settings instead of a copy. The enum value is the
  // index, so enabled needs a slot for each mode used below.
  auto view = [](CameraMode m) {
    return std::function<bool&(VehicleCameraSettings&)>(
        [m](VehicleCameraSettings& s) -> bool& { return s.enabled[static_cast<int>(m)]; });
  };
  // The view switches are named one by one, so data can say cockpitView without knowing that
  // mode's index.
  r.Record<VehicleCameraSettings>("VehicleCameraSettings")
      .Property<bool>("chaseView", view(CameraMode::Chase))
      .Property<bool>("farChaseView", view(CameraMode::FarChase))
      .Property<bool>("topDownView", view(CameraMode::TopDown))
      .Property<bool>("cockpitView", view(CameraMode::Cockpit))
      .Property<bool>("orbitView", view(CameraMode::Orbit))
      .Field("chaseDistance", &VehicleCameraSettings::chaseDistance)
      .Field("chaseHeight", &VehicleCameraSettings::chaseHeight)
      .Field("farChaseDistance", &VehicleCameraSettings::farChaseDistance)
      .Field("farChaseHeight", &VehicleCameraSettings::farChaseHeight)
      .Field("topDownHeight", &VehicleCameraSettings::topDownHeight)
      .Field("cockpitOffset", &VehicleCameraSettings::cockpitOffset)
      .Field("orbitDistance", &VehicleCameraSettings::orbitDistance)
      .Field("orbitPitch", &VehicleCameraSettings::orbitPitch)
      .Field("orbitAutoSpeed", &VehicleCameraSettings::orbitAutoSpeed)
      .Field("lookHeight", &VehicleCameraSettings::lookHeight)
      .Field("followSharpness", &VehicleCameraSettings::followSharpness)
      .Field("headingSharpness", &VehicleCameraSettings::headingSharpness)
      .Field("wallMargin", &VehicleCameraSettings::wallMargin)
      .Field("collisionMask", &VehicleCameraSettings::collisionMask);

  // The cast on SetSportsMode picks the form taking one bool; if the name is overloaded, its bare
  // address would be ambiguous here.
  r.Component<VehicleController>()
      .Field("settings", &VehicleController::settings)
      .Field("canControl", &VehicleController::canControl)
      .Field("externalController", &VehicleController::externalController)
      .Field("turboEffect", &VehicleController::turboEffect)
      .Field("exhaustFlameEffect", &VehicleController::exhaustFlameEffect)
      .Field("wheelModels", &VehicleController::wheelModels)
      .Field("headLights", &VehicleController::headLights)
      .Field("brakeLights", &VehicleController::brakeLights)
      .Field("reverseLights", &VehicleController::reverseLights)
      .Field("headLightsOn", &VehicleController::headLightsOn)
      .Field("engineSoundLow", &VehicleController::engineSoundLow)
      .Field("engineSoundMedium", &VehicleController::engineSoundMedium)
      .Field("engineSoundHigh", &VehicleController::engineSoundHigh)
      .Field("engineSoundIdle", &VehicleController::engineSoundIdle)
      .Method("ResetVehicle", &VehicleController::ResetVehicle)
      .Method("RequestRepair", &VehicleController::RequestRepair)
      .Method("SetTopSpeed", &VehicleController::SetTopSpeed)
      .Method("SetHeadLights", &VehicleController::SetHeadLights)
      .Method("SetSportsMode",
              static_cast<void (VehicleController::*)(bool)>(&VehicleController::SetSportsMode));
  r.Component<VehicleCamera>()
      .Field("settings", &VehicleCamera::settings)
      .Field("target", &VehicleCamera::target)
      .Method("NextView", &VehicleCamera::NextView)
      .Method("SetTarget", &VehicleCamera::SetTarget);
}

}  // namespace engine
