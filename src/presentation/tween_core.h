#pragma once
// What the four tween components share: the step rules, the two arrival tests, the target swap
// and the delayed starts. The moves are plain per-frame blends (no duration, no easing), so a
// step covers the same fraction of the way whatever the frame time or the time scale.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {
class Transform;
}

namespace game::tween {

/// Where a tween reads its object: the world position; for a widget on a canvas, the pivot in
/// screen pixels from the bottom-left with z 0, the place screens are authored in (the widget
/// layout does not follow the transform's own position).
engine::Vec3 PositionOf(const engine::Transform& t);
/// Puts the object at `p` in the terms of PositionOf (a widget moves its anchored position).
void MoveTo(engine::Transform& t, engine::Vec3 p);

/// current + (target - current) * factor, factor limited to 0..1.
engine::Vec3 LinearStep(engine::Vec3 current, engine::Vec3 target, float factor);
/// Turns the direction from the world origin towards the target's by the factor of the angle
/// between them and blends the length: the object travels on an arc about the origin.
engine::Vec3 SphericalStep(engine::Vec3 current, engine::Vec3 target, float factor);
/// Squared distance below 1e-10.
bool ExactArrival(engine::Vec3 position, engine::Vec3 target);
/// Distance below 0.1.
bool NearArrival(engine::Vec3 position, engine::Vec3 target);
/// The far point when `targetSwich` is false, the start point otherwise; then flips the switch.
/// The target starts at the far point, so the first swap keeps it there.
void SwapTarget(engine::Vec3& targetPos, bool& targetSwich, engine::Vec3 finalTargetPos,
                engine::Vec3 startPosition);
/// Schedules "StartMovement" after a delay drawn from minDelay..maxDelay (both included).
void ScheduleRandomStart(engine::Behaviour& b, float minDelay, float maxDelay);

}  // namespace game::tween
