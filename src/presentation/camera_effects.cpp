/*
 * Shakes a transform about a remembered rest place, and sets off a one-time blast around an object
 * when it starts. The shake is driven by its remaining duration: setting that above zero starts
 * it, and each update spends some of it until the rest place is restored.
 */
#include "presentation/camera_effects.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/registry.h"
#include "platform/engine/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/rigidbody.h"

namespace game {

void CameraShake::Awake() {
  if (!camTransform) camTransform = transform();
}

void CameraShake::OnEnable() {
  // The rest place is read on each enabling, so the transform should be at rest by then.
  if (engine::Transform* t = camTransform.get()) originalPos = t->localPosition;
}

void CameraShake::Update() {
  engine::Transform* t = camTransform.get();
  if (!t) return;
  if (shakeDuration > 0) {
    // Offsets from the rest place and not from the current position, so the jitter cannot drift
    // away.
    t->localPosition = originalPos + engine::Random::Current().insideUnitSphere() * shakeAmount;
    // A decreaseFactor of 2 makes a duration of 0.5 last 0.25 seconds.
    shakeDuration -= engine::Time::deltaTime() * decreaseFactor;
  } else {
    shakeDuration = 0;
    t->localPosition = originalPos;
  }
}

engine::Routine CameraShake::Shake() {
  co_await engine::NextFrame();
  shakeDuration = 0;
  if (engine::Transform* t = camTransform.get()) t->localPosition = originalPos;
}

void CameraEventHandler::Start() {
  engine::Debug::LogError("Reference is not a bad thing here!");
}

void ExplisionForceOnInit::Start() {
  const engine::Vec3 centre = transform()->position();
  for (engine::Collider* c : engine::Physics::OverlapSphere(centre, radius)) {
    engine::GameObject* go = c->gameObject();
    if (auto* body = go->GetComponent<engine::Rigidbody>())
      body->AddExplosionForce(power, centre, radius, 3);
    // No receiver is required: nothing in the game takes damage today.
    go->SendMessage("ApplyDamage", engine::MethodArg(damage));
  }
}

}  // namespace game
