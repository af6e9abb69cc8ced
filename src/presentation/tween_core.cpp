#include "presentation/tween_core.h"

#include "platform/engine/random.h"

namespace game::tween {

engine::Vec3 LinearStep(engine::Vec3 current, engine::Vec3 target, float factor) {
  return current + (target - current) * engine::Clamp01(factor);
}

engine::Vec3 SphericalStep(engine::Vec3 current, engine::Vec3 target, float factor) {
  return engine::Slerp(current, target, engine::Clamp01(factor));
}

bool ExactArrival(engine::Vec3 position, engine::Vec3 target) {
  return (position - target).SqrLength() < 1e-10f;
}

bool NearArrival(engine::Vec3 position, engine::Vec3 target) {
  return engine::Distance(position, target) < 0.1f;
}

void SwapTarget(engine::Vec3& targetPos, bool& targetSwich, engine::Vec3 finalTargetPos,
                engine::Vec3 startPosition) {
  targetPos = targetSwich ? startPosition : finalTargetPos;
  targetSwich = !targetSwich;
}

void ScheduleRandomStart(engine::Behaviour& b, float minDelay, float maxDelay) {
  b.Invoke("StartMovement", engine::Random::Current().Range(minDelay, maxDelay));
}

}  // namespace game::tween
