#pragma once
// Marks a screen that carries a banner: each time its object is switched on it asks for a
// standard banner at the top edge (shown at once when one is ready, else requested for the next
// time a banner holder switches on).
#include "platform/engine/component.h"

namespace game {

class ShowBannerHandling : public engine::Behaviour {
  VH_COMPONENT(ShowBannerHandling)
 public:
  void OnEnable() override;
};

}  // namespace game
