#include "platform/vehicle/vehicle_camera.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace engine {

void VehicleCamera::Start() {
  rig_.SetSettings(settings);
  rig_.Snap();
}

void VehicleCamera::SetTarget(VehicleController* vehicle) {
  target = vehicle;
  rig_.Snap();
}

void VehicleCamera::NextView() {
  rig_.NextView();
}

void VehicleCamera::LateUpdate() {
  VehicleController* car = target.get();
  if (!car) return;
  vehicle::CameraTarget t;
  Transform* ct = car->transform();
  t.pose = {ct->position(), ct->rotation()};
  if (auto* rb = car->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) {
    t.body = rb->bodyId();
    // Frames and fixed steps do not line up: follow the pose drawn this frame, or the view
    // judders at 60 frames per second over 50 steps.
    t.pose = rb->interpolatedPose();
  }
  physics::Pose p = rig_.Update(Time::deltaTime(), t, &PhysicsSystem::Current().world());
  transform()->SetPosition(p.position);
  transform()->SetRotation(p.rotation);
}

}  // namespace engine
