#pragma once
// A smoothed follow camera for a target with a two-dimensional body: it sways with the body's
// speed and is pulled in front of any wall between the look point and itself.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace game {

class PlayerCamera : public engine::Behaviour {
  VH_COMPONENT(PlayerCamera)
 public:
  engine::Ref<engine::Transform> target;
  /// Layers the line of sight is tested against (bit per layer); 0 tests none.
  int lineOfSightMask = 0;
  float smoothTime = 0.15f;
  float smoothRotate = 0.1f;
  float xSpeed = 150;
  float ySpeed = 150;
  float yMinLimit = -40;
  float yMaxLimit = 60;
  float cameraDistance = 2.5f;
  engine::Vec3 targetOffset;
  bool visibleMouseCursor = true;
  float x = 0, y = 0, z = 0;
  float xSmooth = 0, ySmooth = 0, zSmooth = 0;
  // Run-time state of the smoothing.
  float xSmooth2 = 0, ySmooth2 = 0;
  float distance = 10;
  float xVelocity = 0, yVelocity = 0, zVelocity = 0;
  float xSmooth2Velocity = 0, ySmooth2Velocity = 0;
  engine::Vec3 posVelocity;
  float distanceVelocity = 0;
  engine::Vec3 targetPos;
  engine::Quat rotation;

  void Start() override;
  void LateUpdate() override;

  /// Wraps once below -360 or above 360, then limits to min..max.
  static float ClampAngle(float angle, float min, float max);
  /// A triangle wave of the game clock between -angle/2 and +angle/2.
  static float CameraMotion(float speed, float angle);
  /// Distance to the first hit from `target` along `direction` within `distance`, or `distance`.
  float AdjustLineOfSight(engine::Vec3 target, engine::Vec3 direction) const;

 private:
  bool reported_ = false;
};

}  // namespace game
