#pragma once
// The "Replay" button of the level-complete and level-fail screens: plays the attempt that just
// ended back with a moving camera, then the same screen comes again. Hidden when there is no
// attempt to show (a screen opened without a recorded run).
#include "platform/engine/component.h"

namespace game {

class ReplayButton : public engine::Behaviour {
  VH_COMPONENT(ReplayButton)
 public:
  void Start() override;
  void OnPress_Replay();
};

/// ReplayButton and ReplayDirector in the registry.
void RegisterReplayTypes();

}  // namespace game
