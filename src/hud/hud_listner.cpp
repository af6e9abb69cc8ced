#include "hud/hud_listner.h"

#include <algorithm>
#include <limits>

#include "core/game_manager.h"
#include "core/require.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "hud/hud_format.h"
#include "hud/key_bindings.h"
#include "hud/pause_listner.h"
#include "level/fail_reason.h"
#include "level/gameplay_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/db.h"

namespace game {

namespace {

SoundManager& Sound() {
  return Require(Toolbox::Soundmanager(), "Toolbox.Soundmanager");
}

GameManager& Manager() {
  return Require(Toolbox::GameManager(), "Toolbox.GameManager");
}

Prefs& PrefsInUse() {
  return Require(Toolbox::DB(), "Toolbox.DB").prefs;
}

// A fixed step per frame towards the target. Five steps of 0.2 from 1 leave a rounding
// remainder of 3e-8 in single precision; a step that falls short of the target by only such a
// remainder arrives, so a release takes the five frames a press does.
float MoveTowards(float current, float target, float maxDelta) {
  const float slack = maxDelta * (1 + 4 * std::numeric_limits<float>::epsilon());
  if (target - current <= slack && current - target <= slack) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

void ShowParentOf(engine::Text& text) {
  engine::Transform* parent = text.transform()->parent();
  if (parent) parent->gameObject()->SetActive(true);
}

}  // namespace

// Lifecycle -----------------------------------------------------------------------------------

void HUDListner::Awake() {
  Toolbox::Set_HudListner(this);
}

void HUDListner::Start() {
  accelVal = 0;
  brakeVal = 0;
  handBrakeVal = 0;
  turnVal = 0;
  speedLimit = kStartSpeedLimit;
  tempTime = kLevelTime;
  UpdateControls();
  KeyBindings::ApplyTo(*gameObject());
  if (engine::VehicleController* car = carController.get()) car->ClearSportsModeFirstUse();
}

void HUDListner::Update() {
  StepDrivingInputs();
  HandleTime();
  if (!carController) return;
  ShowSpeed();
  UpdateCruiseAvailability();
}

void HUDListner::OnDestroy() {
  ResetControls();
}

void HUDListner::StepDrivingInputs() {
  if (externalDriver) return;
  // A controller's trigger is an analog pedal (the right one the accelerator, the left one the
  // brake): while it holds the pedal down, how far it is pressed is how much of the pedal's
  // value applies, so a trigger at 0.5 gives half throttle.
  const engine::Input& input = engine::Engine::Current().input();
  float accelTarget = tempAccelnVal;
  if (const float trigger = input.GetAxis(engine::axes::RightTrigger); trigger > 0 && isAccPressed)
    accelTarget *= std::min(trigger, 1.0f);
  accelVal = MoveTowards(static_cast<float>(accelVal), accelTarget, accelSwitchSpeed);
  if (const float trigger = input.GetAxis(engine::axes::LeftTrigger); trigger > 0 && brakeVal > 0)
    brakeVal = std::min(trigger, 1.0f);

  const bool sports = Require(SportsBtn.get(), "HUDListner.SportsBtn").isOn;
  const float dt = engine::Time::deltaTime();
  const float rate = sports ? 2.5f : 1.5f;
  if (steerLeft && tempTurnVal >= -1) tempTurnVal -= dt * rate;
  if (steerRight && tempTurnVal <= 1) tempTurnVal += dt * rate;
  if (!steerLeft && !steerRight) tempTurnVal = MoveTowards(tempTurnVal, 0, dt * (sports ? 5 : 4));

  if (type == ControlType::ARROWS)
    turnVal = MoveTowards(static_cast<float>(turnVal), tempTurnVal, steerSwitchSpeed);
  else
    turnVal = engine::Engine::Current().input().GetAxis(engine::axes::Horizontal);
}

void HUDListner::ShowSpeed() {
  char buf[32];
  hud::SetText(Require(playerSpeed.get(), "HUDListner.playerSpeed").text,
               hud::FormatInt(hud::RoundHalfEven(carController->CurrentSpeed()), buf));
}

void HUDListner::UpdateCruiseAvailability() {
  Require(CruiseBtn.get(), "HUDListner.CruiseBtn").interactable =
      carController->CurrentSpeed() >= kCruiseMinSpeed && !isAccPressed;
}

// Display side ---------------------------------------------------------------------------------

void HUDListner::HandleTime() {
  if (!startTime) return;
  tempTime -= engine::Time::deltaTime();
  engine::Text& text = Require(timeTxt.get(), "HUDListner.timeTxt");
  ShowParentOf(text);
  char buf[32];
  hud::SetText(text.text, hud::FormatClock(hud::RoundHalfEven(tempTime), buf));
  if (tempTime <= 0) {
    startTime = false;
    GameplayScript& run = Require(Toolbox::GameplayScript(), "Toolbox.GameplayScript");
    run.NoteFailReason(kTimeRanOutReason);
    run.LevelFailHandling();
  }
}

void HUDListner::SetLvlTxt(std::string _str) {
  Require(levelTxt.get(), "HUDListner.levelTxt").text = std::move(_str);
}

void HUDListner::SetNStartTime(float _val) {
  tempTime = _val;
  startTime = true;
}

void HUDListner::SetSpeedLimit(float _val) {
  engine::Text& text = Require(speedTxt.get(), "HUDListner.speedTxt");
  ShowParentOf(text);
  speedLimit = _val;
  char buf[32];
  text.text = std::string(hud::FormatGeneral(_val, buf)) + " MPH";
}

void HUDListner::UpdateControls() {
  type = PrefsInUse().IsSteerControl() ? ControlType::STEERING : ControlType::ARROWS;
  const bool steering = type == ControlType::STEERING;
  Require(arrowsObj.get(), "HUDListner.arrowsObj").SetActive(!steering);
  Require(steeringObj.get(), "HUDListner.steeringObj").SetActive(steering);
}

void HUDListner::Press_ControlChange() {
  Sound().PlaySound(Sound().Select);
  if (type == ControlType::ARROWS) {
    type = ControlType::STEERING;
    PrefsInUse().IsSteerControl() = true;
  } else {
    type = ControlType::ARROWS;
    PrefsInUse().IsSteerControl() = false;
  }
  UpdateControls();
}

void HUDListner::Press_Pause() {
  // The pause screen covers the HUD against touches, but a hotkey reaches its button anyway; one
  // pause screen at a time, or the first to close would unfreeze the game under the second.
  if (engine::FindObjectOfType<PauseListner>()) return;
  Sound().PlaySound(Sound().Select);
  Manager().Instantiate_PauseMenu();
}

void HUDListner::Press_Settings() {
  Sound().PlaySound(Sound().buttonPressYes);
  Manager().Instantiate_SettingsMenu();
}

void HUDListner::SetCarController(engine::VehicleController* controller) {
  carController = controller;
}

void HUDListner::ResetControls() {
  startTime = false;
  accelVal = 0;
  turnVal = 0;
  // On the HUD's own destruction its controls root may already be gone with the scene.
  if (engine::GameObject* root = uiParent.get()) root->SetActive(false);
}

void HUDListner::DisableHUD() {
  ResetControls();
}

}  // namespace game
