#pragma once
// A shake of a camera (or any transform) about its rest place, the handler that holds a
// reference to one, and the blast that pushes and damages everything around it at start.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace game {

/// Jitters camTransform around its rest position while shakeDuration lasts.
class CameraShake : public engine::Behaviour {
  VH_COMPONENT(CameraShake)
 public:
  engine::Ref<engine::Transform> camTransform;
  float shakeDuration = 0;
  float shakeAmount = 0.7f;
  float decreaseFactor = 1;
  engine::Vec3 originalPos;  // run-time

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  /// Waits one frame, then ends any shake in progress.
  engine::Routine Shake();
};

class CameraEventHandler : public engine::Behaviour {
  VH_COMPONENT(CameraEventHandler)
 public:
  engine::Ref<CameraShake> shakeScript;

  void Start() override;
};

/// At start, pushes every rigid body within `radius` and sends each collider's object
/// "ApplyDamage" with `damage`.
class ExplisionForceOnInit : public engine::Behaviour {
  VH_COMPONENT(ExplisionForceOnInit)
 public:
  float radius = 10;
  float power = 10;
  float damage = 10;

  void Start() override;
};

}  // namespace game
