#pragma once
// The tween family: four components that glide their object between two places without physics,
// a fixed fraction of the remaining way per rendered frame. They differ in how the target is given,
// how a step is interpolated and what happens on arrival (see tween_core.h for the shared rules).
//
// Fields keep the order the content was authored in; the run-time state (marked) is set by the
// components themselves and is only public so dumps and tests can read it.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {
class RectTransform;
}

namespace game {

/// Target = an offset from the start; linear steps in the XY plane (Z becomes 0).
class TweenMovement : public engine::Behaviour {
  VH_COMPONENT(TweenMovement)
 public:
  enum class State { REACHPOINT = 0, LOOP = 1 };

  bool enableInStart = true;
  float startDelay = 0;
  State state = State::REACHPOINT;
  engine::Ref<engine::RectTransform> recTransform;  // taken at start, not used further
  engine::Vec3 targetPos;
  engine::Vec3 finalTargetPos;  // run-time
  engine::Vec3 startPosition;   // run-time
  float speed = 0.05f;
  int curcycle = 0;             // run-time, unused by this member
  int cycle = 0;                // unused by this member
  bool enableMovement = false;  // run-time
  bool targetSwich = false;     // run-time
  float minRandDelay = 0;
  float maxRandDelay = 1;
  float maxFixedDelay = 1;

  void Start() override;
  void Update() override;

  void StartMovement();
  void StartMovementwithRandromDelay();
  void StartMovementwithFixedDelay();
  void ToggleTarget();
  void ReachPointMovement();
  void ComeBackMovement();

 private:
  void PlanarStep();
};

/// Target = an absolute position on the axes whose flag is on; spherical steps; LOOP swaps up
/// to `cycle` times.
class TweenMovementInspectorButton : public engine::Behaviour {
  VH_COMPONENT(TweenMovementInspectorButton)
 public:
  enum class State { REACHPOINT = 0, LOOP = 1 };

  bool enableInStart = false;
  float startDelay = 0;
  State state = State::REACHPOINT;
  engine::Vec3 targetPos;
  engine::Vec3 finalTargetPos;  // run-time
  engine::Vec3 startPosition;   // run-time
  float speed = 0.05f;
  int curcycle = 0;  // run-time: swaps made so far, never reset
  int cycle = 0;
  bool enableMovement = false;  // run-time
  bool targetSwich = false;     // run-time
  float minRandDelay = 0;
  float maxRandDelay = 1;
  float maxFixedDelay = 1;
  bool setX = true;
  bool setY = true;
  bool setZ = true;

  void Start() override;
  void Update() override;

  void StartMovement();
  void StartMovementwithRandromDelay();
  void StartMovementwithFixedDelay();
  void ToggleTarget();
  /// Axes whose flag is off take the start coordinate; the result is the far point.
  void SetTargetPos();
  /// Records the object's present place as the target on the flagged axes.
  void SetCurPosAsTargetPosition();
};

/// Trails another object's current position with linear 3D steps; never arrives, never stops.
class TweenMovementToTransform : public engine::Behaviour {
  VH_COMPONENT(TweenMovementToTransform)
 public:
  enum class State { REACHPOINT = 0 };

  bool enableInStart = true;
  float startDelay = 0;
  State state = State::REACHPOINT;
  bool neverStop = true;  // declared, plays no part
  engine::Ref<engine::Transform> target;
  engine::Vec3 finalTargetPos;  // run-time, unused
  engine::Vec3 startPosition;   // run-time
  float speed = 0.05f;
  float stopingDistance = 5;  // declared, plays no part
  int curcycle = 0;
  int cycle = 0;
  bool enableMovement = false;  // run-time
  bool targetSwich = false;
  float minRandDelay = 0;
  float maxRandDelay = 1;
  float maxFixedDelay = 1;
  bool disableThisScriptOnReached = false;  // declared, plays no part

  void Start() override;
  void Update() override;

  void StartMovement();
  void StartMovementwithRandromDelay();
  void StartMovementwithFixedDelay();
};

/// One leg (out, or back) after each waiting interval, with spherical steps.
class TweenMovementWithIntervals : public engine::Behaviour {
  VH_COMPONENT(TweenMovementWithIntervals)
 public:
  enum class State { REACHININTERVALS = 0, INFINITELOOP = 1 };

  bool enableInStart = false;
  State state = State::REACHININTERVALS;
  std::vector<float> intervals;
  int curInterval = 0;  // run-time
  int infiniteInterval = 0;
  float time = 0;        // run-time: seconds left of the current wait
  bool isBack = false;   // run-time: the next near arrival ends a leg
  bool runTime = false;  // run-time: the wait is counting down
  engine::Vec3 targetPos;
  engine::Vec3 finalTargetPos;  // run-time
  engine::Vec3 startPosition;   // run-time
  float speed = 0.05f;
  bool enableMovement = false;  // run-time
  bool targetSwich = false;     // run-time
  float minRandDelay = 0;
  float maxRandDelay = 1;
  float maxFixedDelay = 1;

  void Start() override;
  void Update() override;

  void StartMovement();
  void StartMovementwithRandromDelay();
  void StartMovementwithFixedDelay();
  void ToggleTarget();
  void TimeHandling();
  void LoopInInterval();
  void InfiniteLoop();

 private:
  /// One step of a leg; on reaching its end, the wait for the next one (or switch-off).
  void Leg(bool infinite);
};

}  // namespace game
