/*
 * Offers the autopilot's demonstration of a level and registers the autopilot's components with
 * the engine. On start the button hides itself unless a driver exists, is neither armed nor
 * driving, and can show the level; a press hands over to that driver. Both handlers look the
 * driver up anew, so no pointer is kept between them.
 */
#include "autopilot/show_me_button.h"

#include "autopilot/autopilot_driver.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"

namespace game::autopilot {

void ShowMeButton::Start() {
  AutopilotDriver* driver = AutopilotDriver::Find();
  if (!driver || driver->Armed() || driver->Driving() || !driver->CanShowLevel())
    gameObject()->SetActive(false);
}

void ShowMeButton::OnPress_ShowMe() {
  AutopilotDriver* driver = AutopilotDriver::Find();
  if (!driver) return;
  // The click is optional: without a sound manager the demonstration still starts.
  if (SoundManager* sound = Toolbox::Soundmanager()) sound->PlaySound(sound->buttonPressYes);
  driver->ShowLevel();
}

void RegisterAutopilotTypes() {
  // A second pass would list the fields twice.
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::Registry& r = engine::Registry::Get();
  r.Component<ShowMeButton>().Method("OnPress_ShowMe", &ShowMeButton::OnPress_ShowMe);
  r.Component<AutopilotDriver>();
  r.Component<TouchCounter>();
}

}  // namespace game::autopilot
