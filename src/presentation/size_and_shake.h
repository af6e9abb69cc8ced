#pragma once
// The two animations of a widget's scale: a heartbeat pulse or a pop-up growth (SizeAnimation),
// and a short squeeze-and-wiggle on each switching on (ShakeAnimation). Both step per rendered
// frame by a fixed amount, so they go on while the game is paused.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace game {

class SizeAnimation : public engine::Behaviour {
  VH_COMPONENT(SizeAnimation)
 public:
  enum class state { HEARBEAT = 0, POPUP = 1 };

  float startDelay = 0;
  float minSize = 1.0f;
  float maxSize = 1.5f;
  float speed = 0.005f;
  bool mStart = false;     // run-time
  bool isMaxSize = false;  // run-time
  state animationState = state::HEARBEAT;

  void OnEnable() override;
  void Update() override;
  void Initialize();
  void PopUp();
  /// Grows; the direction turns once the size is past maxSize.
  void GoLow();
  /// Shrinks; the direction turns once the size is at or below minSize.
  void GoHigh();

 private:
  void AddToScale(float amount);
};

class ShakeAnimation : public engine::Behaviour {
  VH_COMPONENT(ShakeAnimation)
 public:
  float rotateLimit = 10;
  float delayInTransition = 0.05f;
  float animationDuration = 0.6f;
  float scaleVal = 0.8f;
  bool isRight = false;       // run-time
  engine::Vec3 initialScale;  // run-time
  float t = 1;                // run-time: seconds to the next tilt
  float time = 0;             // run-time: seconds left of the shake

  void OnEnable() override;
  void Update() override;
};

}  // namespace game
