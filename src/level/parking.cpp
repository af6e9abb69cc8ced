/*
 * Opens and closes a barrier by comparing a running clock with i, the start of the next window.
 */
#include "level/parking.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/physics/animator.h"

namespace game {

void Parking::Awake() {
  ParkingTicket = gameObject()->GetComponent<engine::Animator>();
}

void Parking::Update() {
  timer += engine::Time::deltaTime();
  // With the defaults, closing needs timer between 0 and 2 and moves i to 2; opening then needs 2
  // to 6.
  if (!isclose && i < timer && timer < i + timerup) {
    if (engine::Animator* a = ParkingTicket.get()) a->SetBool("IsClose", true);
    isclose = true;
    engine::Debug::Log(std::to_string(timer));
    i += timerup;
  }
  if (isclose && i < timer && timer < i + timerdown) {
    if (engine::Animator* a = ParkingTicket.get()) a->SetBool("IsClose", false);
    isclose = false;
    engine::Debug::Log(std::to_string(timer));
    i += timerdown;
  }
}

}  // namespace game
