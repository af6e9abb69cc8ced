/*
 * Animates a widget through its transform. SizeAnimation waits for startDelay, then changes the
 * scale a step per frame, swinging between two sizes or growing once and stopping. ShakeAnimation
 * squeezes the widget, tilts it from side to side until its time is up, then restores it and
 * disables itself.
 */
#include "presentation/size_and_shake.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace game {

void SizeAnimation::OnEnable() {
  // Initialize is looked up by name, so it must stay registered as a method.
  Invoke("Initialize", startDelay);
  if (animationState == state::POPUP) transform()->localScale = engine::Vec3::Zero();
}

void SizeAnimation::Initialize() {
  mStart = true;
}

void SizeAnimation::Update() {
  if (!mStart) return;
  if (animationState == state::POPUP) {
    PopUp();
  } else if (isMaxSize) {
    GoLow();
  } else {
    GoHigh();
  }
}

void SizeAnimation::AddToScale(float amount) {
  transform()->localScale += engine::Vec3(amount, amount, amount);
}

void SizeAnimation::PopUp() {
  AddToScale(speed);
  if (transform()->localScale.x > maxSize) mStart = false;
}

void SizeAnimation::GoLow() {
  AddToScale(speed);
  if (transform()->localScale.x > maxSize) isMaxSize = false;
}

void SizeAnimation::GoHigh() {
  AddToScale(-speed);
  if (transform()->localScale.x <= minSize) isMaxSize = true;
}

void ShakeAnimation::OnEnable() {
  // Saved before the squeeze overwrites it; the other order would restore the squeezed size.
  initialScale = transform()->localScale;
  transform()->localScale = engine::Vec3(scaleVal, scaleVal, scaleVal);
  t = delayInTransition;
  time = animationDuration;
}

void ShakeAnimation::Update() {
  const float dt = engine::Time::deltaTime();
  time -= dt;
  if (time > 0) {
    t -= dt;
    if (t <= 0) {
      transform()->SetRotation(engine::Quat::Euler(0, 0, isRight ? rotateLimit : -rotateLimit));
      isRight = !isRight;
      t = delayInTransition;
    }
    return;
  }
  transform()->localScale = initialScale;
  transform()->SetRotation(engine::Quat::Identity());
  // Switching itself off lets the next enabling run OnEnable and shake again.
  set_enabled(false);
}

}  // namespace game
