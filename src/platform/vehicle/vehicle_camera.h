#pragma once
// The vehicle camera component: follows its target vehicle in the enabled view modes; "next
// view" steps through them. It places its own object (the camera) in LateUpdate.
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/vehicle/vehicle_camera_model.h"

namespace engine {

class VehicleController;

class VehicleCamera : public Behaviour {
  VH_COMPONENT(VehicleCamera)
 public:
  /// View modes on or off and the distances of each; read at Start.
  vehicle::VehicleCameraSettings settings;
  Ref<VehicleController> target;

  void Start() override;
  void LateUpdate() override;

  /// Follows `vehicle` from now on, jumping to it at once.
  void SetTarget(VehicleController* vehicle);
  /// The next enabled view mode, wrapping to the first after the last.
  void NextView();
  vehicle::CameraMode mode() const { return rig_.Mode(); }
  vehicle::VehicleCameraModel& rig() { return rig_; }

 private:
  vehicle::VehicleCameraModel rig_;
};

}  // namespace engine
