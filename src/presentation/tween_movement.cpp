/*
 * Drives four components that glide an object by a fraction of the remaining way on each Update.
 * Start records the start place and, except in the follower, settles the far point; a later
 * StartMovement, or the interval countdown, sets enableMovement, and Update then steps and tests
 * arrival. Arrival is judged after the move, on the position read back. Components that go back
 * and forth share targetPos, finalTargetPos and targetSwich, which ToggleTarget changes together.
 */
#include "presentation/tween_movement.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/rect_transform.h"
#include "presentation/tween_core.h"

namespace game {

// TweenMovement -------------------------------------------------------------------------------

void TweenMovement::Start() {
  recTransform = dynamic_cast<engine::RectTransform*>(transform());
  startPosition = tween::PositionOf(*transform());
  // The authored offset becomes an absolute place here, so startPosition has to be read first.
  // From (10, 0, 0) an offset of (5, 0, 0) gives the target (15, 0, 0), which finalTargetPos keeps
  // for later swaps.
  targetPos = startPosition + targetPos;
  finalTargetPos = targetPos;
  if (enableInStart) Invoke("StartMovement", startDelay);
}

void TweenMovement::Update() {
  if (!enableMovement) return;
  if (state == State::REACHPOINT)
    ReachPointMovement();
  else
    ComeBackMovement();
}

void TweenMovement::PlanarStep() {
  engine::Vec3 p = tween::PositionOf(*transform());
  // At speed 0.05 a gap of 100 shrinks to 95, then 90.25: steps get ever smaller, which is why
  // arrival is a distance test.
  engine::Vec3 n = tween::LinearStep({p.x, p.y, 0}, {targetPos.x, targetPos.y, 0}, speed);
  tween::MoveTo(*transform(), {n.x, n.y, 0});
}

void TweenMovement::ReachPointMovement() {
  PlanarStep();
  // All three coordinates count, so a target off the Z = 0 plane is never reached.
  if (tween::ExactArrival(tween::PositionOf(*transform()), targetPos)) enableMovement = false;
}

void TweenMovement::ComeBackMovement() {
  PlanarStep();
  // The first near arrival only flips targetSwich, as the target stays at the far point. The next
  // frame is still near, swaps again and sends the object to the start; from then on each arrival
  // turns it round at once.
  if (tween::NearArrival(tween::PositionOf(*transform()), targetPos)) ToggleTarget();
}

// Invoke finds this method by its text name, so renaming it means changing Start, the fixed delay
// and ScheduleRandomStart too.
void TweenMovement::StartMovement() {
  enableMovement = true;
}
void TweenMovement::StartMovementwithRandromDelay() {
  tween::ScheduleRandomStart(*this, minRandDelay, maxRandDelay);
}
void TweenMovement::StartMovementwithFixedDelay() {
  Invoke("StartMovement", maxFixedDelay);
}
void TweenMovement::ToggleTarget() {
  tween::SwapTarget(targetPos, targetSwich, finalTargetPos, startPosition);
}

// TweenMovementInspectorButton ----------------------------------------------------------------

void TweenMovementInspectorButton::Start() {
  startPosition = tween::PositionOf(*transform());
  // Needs startPosition from the line above, because axes that are switched off copy their
  // coordinate from it.
  SetTargetPos();
  if (enableInStart) Invoke("StartMovement", startDelay);
}

void TweenMovementInspectorButton::SetTargetPos() {
  if (!setX) targetPos.x = startPosition.x;
  if (!setY) targetPos.y = startPosition.y;
  if (!setZ) targetPos.z = startPosition.z;
  finalTargetPos = targetPos;
}

// Only targetPos changes here; finalTargetPos, which ToggleTarget reads, takes the new value when
// SetTargetPos runs.
void TweenMovementInspectorButton::SetCurPosAsTargetPosition() {
  engine::Vec3 p = tween::PositionOf(*transform());
  if (setX) targetPos.x = p.x;
  if (setY) targetPos.y = p.y;
  if (setZ) targetPos.z = p.z;
}

void TweenMovementInspectorButton::Update() {
  if (!enableMovement) return;
  tween::MoveTo(*transform(),
                tween::SphericalStep(tween::PositionOf(*transform()), targetPos, speed));
  if (state == State::REACHPOINT) {
    if (tween::ExactArrival(tween::PositionOf(*transform()), targetPos)) enableMovement = false;
    return;
  }
  if (!tween::NearArrival(tween::PositionOf(*transform()), targetPos)) return;
  // The first swap leaves the target at the far point but still counts. With cycle 1 the object
  // therefore stops at the far point one frame later; with cycle 2 the second swap sends it back
  // and it stops near the start. With cycle 0 it stops at the first near arrival.
  if (curcycle < cycle) {
    ToggleTarget();
    ++curcycle;
  } else {
    enableMovement = false;
  }
}

void TweenMovementInspectorButton::StartMovement() {
  enableMovement = true;
}
void TweenMovementInspectorButton::StartMovementwithRandromDelay() {
  tween::ScheduleRandomStart(*this, minRandDelay, maxRandDelay);
}
void TweenMovementInspectorButton::StartMovementwithFixedDelay() {
  Invoke("StartMovement", maxFixedDelay);
}
void TweenMovementInspectorButton::ToggleTarget() {
  tween::SwapTarget(targetPos, targetSwich, finalTargetPos, startPosition);
}

// TweenMovementToTransform --------------------------------------------------------------------

void TweenMovementToTransform::Start() {
  startPosition = tween::PositionOf(*transform());
  if (enableInStart) Invoke("StartMovement", startDelay);
}

void TweenMovementToTransform::Update() {
  // A set target is followed from the first frame; the start delays only matter without one,
  // and without one there is nothing to follow.
  if (state != State::REACHPOINT || !(enableMovement || target)) return;
  engine::Transform* t = target.get();
  if (!t) return;
  // The target's place is read afresh on each frame, so a moving target is trailed with a lag that
  // depends on speed. Both places come from PositionOf, so a widget following a widget works in
  // pixels on both sides.
  tween::MoveTo(*transform(),
                tween::LinearStep(tween::PositionOf(*transform()), tween::PositionOf(*t), speed));
}

void TweenMovementToTransform::StartMovement() {
  enableMovement = true;
}
void TweenMovementToTransform::StartMovementwithRandromDelay() {
  tween::ScheduleRandomStart(*this, minRandDelay, maxRandDelay);
}
void TweenMovementToTransform::StartMovementwithFixedDelay() {
  Invoke("StartMovement", maxFixedDelay);
}

// TweenMovementWithIntervals ------------------------------------------------------------------

void TweenMovementWithIntervals::Start() {
  startPosition = tween::PositionOf(*transform());
  targetPos = startPosition + targetPos;
  finalTargetPos = targetPos;
  if (!enableInStart) return;
  curInterval = 0;
  // Without a first interval the schedule cannot begin: this step stops (with the engine's
  // error line) and the component stays idle.
  time = state == State::INFINITELOOP ? static_cast<float>(infiniteInterval) : intervals.at(0);
  // Starts the countdown only; enableMovement stays off until TimeHandling sees the wait run out.
  runTime = true;
}

void TweenMovementWithIntervals::Update() {
  TimeHandling();
  if (!enableMovement) return;
  if (state == State::REACHININTERVALS)
    LoopInInterval();
  else
    InfiniteLoop();
}

// Counts the wait down in game time and hands over to Leg by clearing runTime and setting
// enableMovement. Leg does the reverse at the end of a leg, so waiting and moving alternate.
void TweenMovementWithIntervals::TimeHandling() {
  if (!runTime) return;
  time -= engine::Time::deltaTime();
  if (time > 0) return;
  // Guards the index below, since curInterval equals the size of the list once the last leg is
  // done.
  if (state == State::REACHININTERVALS && curInterval >= static_cast<int>(intervals.size())) {
    // Switched on again after its last leg: no interval is left, so it stays idle.
    runTime = false;
    return;
  }
  // Reloads the wait that has just run out; Leg replaces it if another leg follows.
  time = state == State::INFINITELOOP ? static_cast<float>(infiniteInterval)
                                      : intervals[static_cast<size_t>(curInterval)];
  runTime = false;
  enableMovement = true;
}

void TweenMovementWithIntervals::LoopInInterval() {
  Leg(false);
}
void TweenMovementWithIntervals::InfiniteLoop() {
  Leg(true);
}

// Each leg needs two near arrivals. On the first leg the first one keeps the far target and sets
// isBack, and the next frame ends the leg. Later legs begin beside their old target, so the swap
// comes on their first frame and the second arrival is at the other end. With intervals {2, 3} the
// object goes out after 2 seconds, returns after 3 more, and the component switches itself off.
void TweenMovementWithIntervals::Leg(bool infinite) {
  tween::MoveTo(*transform(),
                tween::SphericalStep(tween::PositionOf(*transform()), targetPos, speed));
  if (!tween::NearArrival(tween::PositionOf(*transform()), targetPos)) return;
  if (!isBack) {
    ToggleTarget();
    isBack = true;
    return;
  }
  enableMovement = false;
  ++curInterval;
  if (infinite) {
    time = static_cast<float>(infiniteInterval);
  } else if (curInterval < static_cast<int>(intervals.size())) {
    time = intervals[static_cast<size_t>(curInterval)];
  } else {
    set_enabled(false);
  }
  // Cleared so that the next leg begins with a swap instead of ending at once.
  isBack = false;
  runTime = true;
}

void TweenMovementWithIntervals::StartMovement() {
  enableMovement = true;
}
void TweenMovementWithIntervals::StartMovementwithRandromDelay() {
  tween::ScheduleRandomStart(*this, minRandDelay, maxRandDelay);
}
void TweenMovementWithIntervals::StartMovementwithFixedDelay() {
  Invoke("StartMovement", maxFixedDelay);
}
void TweenMovementWithIntervals::ToggleTarget() {
  tween::SwapTarget(targetPos, targetSwich, finalTargetPos, startPosition);
}

}  // namespace game
