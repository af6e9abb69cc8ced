#pragma once
// On the weather objects of dark places (night, an enclosed garage): when the level set-up
// switches one on, the player's car has its headlights on from the start, and the HUD's headlight
// switch shows it, so the player who switches them off again does so with one press.
#include "platform/engine/component.h"

namespace game {

class NightHeadlights : public engine::Behaviour {
  VH_COMPONENT(NightHeadlights)
 public:
  void OnEnable() override;
};

}  // namespace game
