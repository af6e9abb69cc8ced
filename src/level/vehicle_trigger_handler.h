#pragma once
// On the vehicle template: entering a trigger tagged "finish" completes the run; colliding with
// anything tagged "Obstacle" fails it, starts the obstacle's blink and freezes its animator.
#include "platform/engine/component.h"

namespace game {

class VehicleTriggerHandler : public engine::Behaviour {
  VH_COMPONENT(VehicleTriggerHandler)
 public:
  void OnTriggerEnter(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
