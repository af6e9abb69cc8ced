/*
 * Turns a scope's key names into codes when it is enabled and registers it with the UI system's
 * focus navigator, which asks Passes before it moves or presses on a keyboard key.
 */
#include "platform/ui/focus_scope.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/ui_system.h"

namespace engine {

bool FocusScope::Passes(KeyCode k) const {
  return std::find(passCodes_.begin(), passCodes_.end(), k) != passCodes_.end();
}

void FocusScope::OnEnable() {
  // Rebuilt on each enable, so a change to passKeys counts only from the next enable.
  passCodes_.clear();
  for (const std::string& name : passKeys) {
    KeyCode k = KeyFromName(name);
    if (k == KeyCode::None)
      Debug::LogError("unknown key \"" + name + "\" in passKeys on " + gameObject()->name);
    else
      passCodes_.push_back(k);
  }
  if (UiSystem* ui = UiSystem::Find()) ui->focus().AddScope(this);
}

void FocusScope::OnDisable() {
  if (UiSystem* ui = UiSystem::Find()) ui->focus().RemoveScope(this);
}

}  // namespace engine
