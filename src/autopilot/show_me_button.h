#pragma once
// The "Show me" button of the level-fail screen: the autopilot drives this level once as a
// demonstration (no coins, no unlock, no analytics of a run, no ad; the progress record as it
// was), then the fail screen comes back with Restart. Hidden where no plan is found.
#include "platform/engine/component.h"

namespace game::autopilot {

class ShowMeButton : public engine::Behaviour {
  VH_COMPONENT(ShowMeButton)
 public:
  void Start() override;
  void OnPress_ShowMe();
};

}  // namespace game::autopilot
