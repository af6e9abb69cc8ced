#pragma once
// What level play asks of the in-level interface. The HUD is built above this folder and
// implements this; it publishes itself in Toolbox's hudListner slot, where the level code
// finds it, so the compiler sees every call.
#include <string>

namespace engine {
class GameObject;
class VehicleController;
}  // namespace engine

namespace game {

class LevelHud {
 public:
  /// The level caption ("Level 3").
  virtual void SetLvlTxt(std::string _str) = 0;
  /// The brake pedal pressed.
  virtual void OnPress_Reverse() = 0;
  /// Every driving control released.
  virtual void ResetControls() = 0;
  /// The vehicle the controls drive.
  virtual void SetCarController(engine::VehicleController* controller) = 0;

 protected:
  ~LevelHud() = default;
};

/// The HUD in Toolbox's hudListner slot. Throws when none is published (or it is not a
/// LevelHud), so the calling step stops with an error line like any missing reference.
LevelHud& Hud();
/// The object the published HUD sits on (the level run shows and hides it); throws as Hud().
engine::GameObject& HudObject();

}  // namespace game
