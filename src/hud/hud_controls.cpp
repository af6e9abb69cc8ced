// The input side of the HUD: pedals, handbrake, arrows, gear, and the buttons and switches that
// call one operation of the vehicle, its camera or the sound manager.
#include "core/game_manager.h"
#include "core/require.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "hud/hud_listner.h"
#include "level/gameplay_script.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

namespace {

SoundManager& Sound() {
  return Require(Toolbox::Soundmanager(), "Toolbox.Soundmanager");
}

}  // namespace

// Cruise control ends by switching its toggle off: the toggle's change event then runs
// OnPress_Cruise, which restores the top speed.
void HUDListner::SwitchCruiseOff() {
  Require(CruiseBtn.get(), "HUDListner.CruiseBtn").SetIsOn(false);
}

// A held W key repeats this call, so it sets state and must not accumulate anything. The throttle
// takes its sign from accelDirection, which OnPress_ToggleGear flips.
void HUDListner::OnPress_Forward() {
  startTime = true;
  tempAccelnVal = accelDirection;
  // The click event of a button comes after its release, so a flag raised by the click would
  // stay up once the pedal is let go and keep the cruise switch unavailable for the rest of the
  // run. The pedal counts as held from its press to its release.
  isAccPressed = true;
}

// Cruise ends on the click, which comes after the release, and not on the press itself.
void HUDListner::onClick_Forward() {
  if (inCruiseMode) SwitchCruiseOff();
}

void HUDListner::OnRelease_Forward() {
  isAccPressed = false;
  tempAccelnVal = 0;
}

void HUDListner::OnPress_Reverse() {
  startTime = true;
  brakeVal = 1;
  // The flag keeps a held S key from switching the toggle on every call: with a vehicle present,
  // the first switch-off ends in Disable_CruiseControl, which clears inCruiseMode.
  if (inCruiseMode) SwitchCruiseOff();
}

void HUDListner::OnRelease_Reverse() {
  brakeVal = 0;
}

void HUDListner::OnPress_HandBrake() {
  handBrakeVal = 1;
  if (inCruiseMode) SwitchCruiseOff();
}

void HUDListner::OnRelease_Handbrake() {
  handBrakeVal = 0;
}

void HUDListner::OnPress_TurnLeft() {
  steerLeft = true;
}

void HUDListner::OnPress_TurnRight() {
  steerRight = true;
}

// One handler serves both arrows, so releasing either clears both directions.
void HUDListner::OnRelease_TurnRightOrLeft() {
  steerLeft = false;
  steerRight = false;
}

void HUDListner::OnPress_ToggleGear() {
  // Changes the direction alone: 1 becomes -1, while tempAccelnVal keeps its value until the next
  // OnPress_Forward or until cruise is switched on.
  accelDirection = -accelDirection;
  if (engine::VehicleController* car = carController.get())
    car->NoteDrivingAction(engine::DrivingAction::Gear, static_cast<float>(accelDirection));
}

void HUDListner::Press_Camera() {
  Sound().PlaySound(Sound().Select);
  GameplayScript& run = Require(Toolbox::GameplayScript(), "Toolbox.GameplayScript");
  Require(run.cameraScript.get(), "GameplayScript.cameraScript").NextView();
}

void HUDListner::OnPress_Reset() {
  engine::VehicleController* car = carController.get();
  if (!car) return;
  car->ResetVehicle();
  Require(respawn.get(), "HUDListner.respawn").interactable = false;
  // Invoke finds the method by this string, so the name must match the one registered for it.
  // Until it runs, the button stays disabled and a second reset cannot be pressed.
  Invoke("EnableRespawnbtn", kRespawnCooldown);
  Sound().PlaySound(Sound().Select);
}

void HUDListner::EnableRespawnbtn() {
  Require(respawn.get(), "HUDListner.respawn").interactable = true;
  Sound().PlaySound(Sound().Select);
}

void HUDListner::Onpress_Repair() {
  engine::VehicleController* car = carController.get();
  if (!car) return;
  car->RequestRepair();
  Sound().PlaySound(Sound().Repair);
}

void HUDListner::OnPress_Turbo() {
  engine::VehicleController* car = carController.get();
  if (!car) return;
  // The toggle must already hold its new state here, since it decides both the mode and which list
  // of clips the vehicle receives.
  const bool on = Require(SportsBtn.get(), "HUDListner.SportsBtn").isOn;
  SoundManager& sound = Sound();
  car->SetSportsMode(on, on ? sound.Sportsmode : sound.normalmode);
  sound.PlaySound(sound.Select);
}

// Runs for a change made by the player and for one made by SwitchCruiseOff. Cruise works by
// lowering the top speed to the current speed: with a top speed of 120 and a current speed of 60,
// oldSpeed keeps 120 and the limit becomes 60 until Disable_CruiseControl restores 120.
void HUDListner::OnPress_Cruise() {
  engine::VehicleController* car = carController.get();
  if (!car) return;
  Sound().PlaySound(Sound().Select);
  if (Require(CruiseBtn.get(), "HUDListner.CruiseBtn").isOn) {
    startTime = true;
    inCruiseMode = true;
    tempAccelnVal = accelDirection;
    // Must be read before SetTopSpeed below, or the lowered limit would be saved and later
    // restored as the top speed.
    oldSpeed = car->TopSpeed();
    newSpeedLimit = car->CurrentSpeed();
    car->SetTopSpeed(car->CurrentSpeed());
  } else {
    Disable_CruiseControl();
    Require(Toolbox::GameManager(), "Toolbox.GameManager").Log("Disable by CruiseBtn_itself");
  }
}

void HUDListner::Disable_CruiseControl() {
  engine::VehicleController* car = carController.get();
  if (!car) return;
  // Relies on oldSpeed having been saved by OnPress_Cruise when cruise was switched on.
  car->SetTopSpeed(oldSpeed);
  tempAccelnVal = 0;
  inCruiseMode = false;
}

// Without a vehicle the action is not noted, but the horn is still heard.
void HUDListner::OnPress_Horn() {
  if (engine::VehicleController* car = carController.get())
    car->NoteDrivingAction(engine::DrivingAction::Horn);
  Sound().PlaySound(Sound().horn);
}

void HUDListner::OnPress_Headlights() {
  if (engine::VehicleController* car = carController.get())
    car->NoteDrivingAction(engine::DrivingAction::Lights);
  Sound().PlaySound(Sound().Select);
  if (engine::VehicleController* car = carController.get())
    car->SetHeadLights(Require(Headlights.get(), "HUDListner.Headlights").isOn);
}

void HUDListner::OnPress_Seatbelt() {
  const bool on = Require(Seatbelt.get(), "HUDListner.Seatbelt").isOn;
  Sound().PlaySound(on ? Sound().Seatbelt_ON : Sound().Seatbelt_OFF);
}

void HUDListner::onPress_Dipper() {
  Sound().PlaySound(Sound().DipperFlash);
}

void HUDListner::onPress_Radio() {
  // RadioCount is 0 while the game's track is selected and 1 while the radio is, so presses
  // alternate between the two.
  if (RadioCount == 0) {
    Sound().PlayBGSound(Sound().RadioMusic);
    RadioCount = 1;
  } else {
    Sound().PlayBGSound(Sound().gameBG);
    RadioCount = 0;
  }
}

// Feeds the keyboard into the same state as the on-screen controls. Pedals and handbrake have
// separate chains, so W, S and Space can act in the same call.
void HUDListner::HandlingKeyboardControls() {
  using engine::KeyCode;
  const engine::Input& in = engine::Engine::Current().input();
  // The release handler waits for GetKeyUp instead of a plain else, which would clear a pedal held
  // on the screen on every call with W up.
  if (in.GetKey(KeyCode::W))
    OnPress_Forward();
  else if (in.GetKeyUp(KeyCode::W))
    OnRelease_Forward();
  if (in.GetKey(KeyCode::S))
    OnPress_Reverse();
  else if (in.GetKeyUp(KeyCode::S))
    OnRelease_Reverse();
  if (in.GetKey(KeyCode::Space))
    OnPress_HandBrake();
  else if (in.GetKeyUp(KeyCode::Space))
    OnRelease_Handbrake();
  if (in.GetKey(KeyCode::A))
    steerLeft = true;
  else if (in.GetKey(KeyCode::D))
    steerRight = true;
  else if (in.GetKeyUp(KeyCode::A) || in.GetKeyUp(KeyCode::D))
    OnRelease_TurnRightOrLeft();
}

}  // namespace game
