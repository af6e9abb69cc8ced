#pragma once
// Until the HUD is part of the build, whole-game level tests put this stand-in on the game
// scene's HUD object: the members level play calls, publishing itself as the HUD does.
#include <string>

#include "core/toolbox.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/vehicle/driving_inputs.h"
#include "platform/vehicle/vehicle_controller.h"

namespace e2e {

class StandInHud : public engine::Behaviour {
  VH_COMPONENT(HUDListner)
 public:
  std::string levelTxt;
  engine::Ref<engine::VehicleController> carController;
  void Awake() override { game::Toolbox::Set_HudListner(this); }
  void SetLvlTxt(std::string s) { levelTxt = std::move(s); }
  void OnPress_Reverse() { engine::DrivingInputs::brakeVal = 1; }
  void ResetControls() { engine::DrivingInputs::accelVal = engine::DrivingInputs::turnVal = 0; }
};

/// True when the build has no HUD of its own and the stand-in was registered.
inline bool RegisterStandInHudIfMissing() {
  if (engine::Registry::Get().Find("HUDListner")) return false;
  engine::Registry::Get()
      .Component<StandInHud, engine::Behaviour>()
      .Field("levelTxt", &StandInHud::levelTxt)
      .Field("carController", &StandInHud::carController)
      .Method("SetLvlTxt", &StandInHud::SetLvlTxt)
      .Method("OnPress_Reverse", &StandInHud::OnPress_Reverse)
      .Method("ResetControls", &StandInHud::ResetControls);
  return true;
}

}  // namespace e2e
