#pragma once
// The timed parking barrier: cycles the "IsClose" parameter of the animator on its own object,
// closed for timerup seconds, then open for timerdown seconds. A switch happens only in a frame
// whose time falls strictly inside the current window, so a frame that jumps past a whole window
// skips that switch for good.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Animator;
}

namespace game {

class Parking : public engine::Behaviour {
  VH_COMPONENT(Parking)
 public:
  void Awake() override;
  void Update() override;

  bool IsClose() const { return isclose; }
  float Timer() const { return timer; }
  float NextSwitch() const { return i; }
  /// Seconds of each closed and each open window.
  float ClosedFor() const { return timerup; }
  float OpenFor() const { return timerdown; }

 private:
  friend struct LevelTypesRegistration;
  engine::Ref<engine::Animator> ParkingTicket;
  bool isclose = false;
  float timerup = 2;
  float timerdown = 4;
  float timer = 0;
  float i = 0;
};

}  // namespace game
