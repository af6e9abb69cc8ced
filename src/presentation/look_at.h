#pragma once
// Turning an object towards a target: the level's guide arrow (LookAtTarget, which the level run
// keeps a handle to) and a plain look-at after each frame (CameraTarget).
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace game {

class LookAtTarget : public engine::Behaviour {
  VH_COMPONENT(LookAtTarget)
 public:
  engine::Ref<engine::Transform> target;
  /// The arrow's visible object.
  engine::Ref<engine::GameObject> arrowObj;

  void Start() override;
  void Update() override;
  void SetTarget(engine::Transform* _val);
  void Status(bool _val);
};

class CameraTarget : public engine::Behaviour {
  VH_COMPONENT(CameraTarget)
 public:
  engine::Ref<engine::Transform> m_TargetOffset;

  void LateUpdate() override;

 private:
  bool reported_ = false;
};

}  // namespace game
