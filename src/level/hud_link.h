#pragma once
// The level code reaches the HUD (built after this folder, and depending on it) through the
// registry: the HUD's methods by name and its carController field through its field reader.
// Each call needs the HUD published in Toolbox; a missing HUD, method or field throws, so the
// calling step stops with an error line like any missing reference.
#include <string>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game::hud_link {

/// The published HUD component (Toolbox's hudListner slot); throws when none is.
engine::Component& Hud();
/// HUDListner.SetLvlTxt(text).
void SetLvlTxt(const std::string& text);
/// HUDListner.OnPress_Reverse(): the brake.
void OnPress_Reverse();
/// HUDListner.ResetControls().
void ResetControls();
/// HUDListner.carController <- the vehicle controller on `vehicle`.
void SetCarController(engine::GameObject& vehicle);

}  // namespace game::hud_link
