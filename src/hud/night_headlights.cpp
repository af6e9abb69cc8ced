#include "hud/night_headlights.h"

#include "core/toolbox.h"
#include "hud/hud_listner.h"
#include "platform/ui/toggle.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

void NightHeadlights::OnEnable() {
  // The set-up switches the weather on after it has handed the car to the HUD; outside a level
  // (a scene opened on its own) there is no car, and nothing to light.
  HUDListner* hud = Toolbox::HUDListner();
  engine::VehicleController* car = hud ? hud->carController.get() : nullptr;
  if (!car) return;
  // Quietly: the switch's own handler would click as if the player had pressed it.
  if (engine::Toggle* toggle = hud->Headlights.get()) toggle->SetIsOnWithoutNotify(true);
  car->SetHeadLights(true);
}

}  // namespace game
