#include "level/level_hud.h"

#include <stdexcept>

#include "core/toolbox.h"
#include "platform/engine/game_object.h"

namespace game {

LevelHud& Hud() {
  LevelHud* hud = Toolbox::HUDListner<LevelHud>();
  if (!hud) throw std::runtime_error("Toolbox.hudListner is missing");
  return *hud;
}

engine::GameObject& HudObject() {
  Hud();  // the same error when no HUD is published
  return *Toolbox::HUDListner<engine::Component>()->gameObject();
}

}  // namespace game
