/*
 * Two flags drive Update: startAnim, set by a touch, runs the fly-off, and moveToRandomPoint runs
 * the drift until it arrives. OnTriggerEnter2D chooses between removal at once and the coin's
 * paid, delayed exit.
 */
#include "level/collectable_handler.h"

#include "core/require.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider2d.h"
#include "presentation/size_and_shake.h"
#include "presentation/tween_movement.h"

namespace game {

void CollectableHandler::Start() {
  if (moveToRandomPoint)
    randomPoint = transform()->position() + engine::Random::Current().insideUnitSphere() * 5.0f;
}

void CollectableHandler::Update() {
  if (startAnim) CollectAnimation();
  if (moveToRandomPoint) Drift();
}

void CollectableHandler::CollectAnimation() {
  // World space keeps the coin's own rotation from turning the path: 42 units left and 30 up per
  // second.
  transform()->Translate(engine::Vec3(-1.4f, 1, 0) * engine::Time::deltaTime() * 30.0f,
                         engine::Space::World);
  // A fixed step per frame, whatever the frame time.
  engine::Vec3& s = transform()->localScale;
  // From scale 1 this takes about 50 frames; x is tested for all three axes.
  if (s.x > 0) s -= engine::Vec3(0.02f, 0.02f, 0.02f);
}

void CollectableHandler::Drift() {
  engine::Transform* t = transform();
  // Covers 5% of the remaining distance per frame, so the 0.2 radius below is what ends the drift:
  // from 5 units, after about 63 frames.
  t->SetPosition(engine::Lerp(t->position(), randomPoint, 0.05f));
  if (engine::Distance(t->position(), randomPoint) < 0.2f) moveToRandomPoint = false;
}

void CollectableHandler::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !(other->CompareTag("Player") || other->CompareTag("PlayerWing"))) return;
  if (type != Type::COIN) {
    engine::Destroy(gameObject());
    return;
  }
  // Every entry pays, also one within the coin's last second.
  startAnim = true;
  // The presentation components are optional on a coin.
  if (auto* size = gameObject()->GetComponent<SizeAnimation>()) size->set_enabled(false);
  Require(Toolbox::GameplayScript(), "Toolbox.gameplayScript").IncrementGoldCoins(1);
  if (auto* tween = gameObject()->GetComponent<TweenMovementToTransform>())
    tween->set_enabled(false);
  // The delay gives Update time to play the fly-off.
  engine::Destroy(gameObject(), 1);
}

}  // namespace game
