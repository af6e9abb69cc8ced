/*
 * Resolves a widget's key and controller button names to codes and registers it with the UI system
 * as a hotkey owner. Enabling resolves the names, disabling removes the registration, and new
 * names on an enabled widget do both in turn.
 */
#include "platform/ui/ui_behaviour.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

RectTransform* UIBehaviour::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

void UIBehaviour::OnEnable() {
  ResolveInputNames();
}

void UIBehaviour::SetInputNames(std::vector<std::string> keys, std::vector<std::string> buttons) {
  hotkeys = std::move(keys);
  padButtons = std::move(buttons);
  if (!isActiveAndEnabled()) return;  // OnEnable resolves them
  // Removed first because ResolveInputNames returns without registering when no name resolves,
  // which would leave the old registration in place.
  if (UiSystem* ui = UiSystem::Find()) ui->RemoveHotkeyOwner(this);
  ResolveInputNames();
}

void UIBehaviour::ResolveInputNames() {
  hotkeyCodes_.clear();
  padCodes_.clear();
  std::string unknown;
  for (const std::string& name : hotkeys) {
    KeyCode k = KeyFromName(name);
    if (k == KeyCode::None)
      unknown += (unknown.empty() ? "" : ", ") + ("hotkey \"" + name + "\"");
    else
      hotkeyCodes_.push_back(k);
  }
  for (const std::string& name : padButtons) {
    PadButton b = PadButtonFromName(name);
    if (b == PadButton::None)
      unknown += (unknown.empty() ? "" : ", ") + ("controller button \"" + name + "\"");
    else
      padCodes_.push_back(b);
  }
  // A widget shown and hidden often says it once, unless its names change.
  if (!unknown.empty() && unknown != loggedUnknown_)
    Debug::LogError("unknown " + unknown + " on " + gameObject()->name);
  // Stored even when empty, so a bad name that is corrected and later comes back is logged again.
  loggedUnknown_ = unknown;
  if (hotkeyCodes_.empty() && padCodes_.empty()) return;
  if (UiSystem* ui = UiSystem::Find()) ui->AddHotkeyOwner(this);
}

void UIBehaviour::OnDisable() {
  if (UiSystem* ui = UiSystem::Find()) ui->RemoveHotkeyOwner(this);
}

}  // namespace engine
