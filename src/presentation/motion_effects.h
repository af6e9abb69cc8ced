#pragma once
// Components that move or turn their object on their own: a steady drift along one axis, a
// spin per physics step, facing the level camera, trailing a target.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace game {

/// Moves `speed` units per second of game time along one world or own axis.
class MoveInDir : public engine::Behaviour {
  VH_COMPONENT(MoveInDir)
 public:
  enum class State { pos_X = 0, neg_X = 1, pos_Y = 2, neg_Y = 3, pos_Z = 4, neg_Z = 5 };

  State state = State::pos_X;
  float speed = 1;
  bool global = false;

  void Update() override;
  /// The unit direction of `state`, in world terms.
  engine::Vec3 Direction() const;
};

/// Turns `speed` degrees per physics step about each chosen own axis (X, then Y, then Z).
class RotateAlways : public engine::Behaviour {
  VH_COMPONENT(RotateAlways)
 public:
  float speed = 1;
  bool xRotation = false;
  bool yRotation = false;
  bool zRotation = false;

  void FixedUpdate() override;
};

/// Faces the level run's camera listener every frame (game scenes only).
class LookTowardCam : public engine::Behaviour {
  VH_COMPONENT(LookTowardCam)
 public:
  engine::Ref<engine::Transform> cam;  // taken at start

  void Start() override;
  void Update() override;
};

/// Trails a target (by default the player's vehicle) at an offset.
class FollowTarget : public engine::Behaviour {
  VH_COMPONENT(FollowTarget)
 public:
  bool setTargetAsMainPlayer = true;
  engine::Vec3 offset;
  engine::Ref<engine::Transform> target;
  float speed = 0.5f;
  engine::Vec3 targetPos;  // run-time

  void OnEnable() override;
  void Update() override;
  void SetTarget(engine::Transform* obj);
};

}  // namespace game
