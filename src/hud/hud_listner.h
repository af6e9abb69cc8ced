#pragma once
// The in-level heads-up display and control surface: level caption, timer, speed, the two
// steering layouts and every driving button and switch. The HUD turns touches (and the hotkeys
// on its widgets) into the four driving inputs that the vehicle controller pulls once per
// frame; the other buttons call one operation of the vehicle, its camera or the sound manager.
#include <string>

#include "level/level_hud.h"
#include "platform/engine/component.h"
#include "platform/engine/driving_inputs.h"
#include "platform/engine/object.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Toggle;
class VehicleController;
}  // namespace engine

namespace game {

class HUDListner : public engine::Behaviour, public LevelHud {
  VH_COMPONENT(HUDListner)
 public:
  enum class ControlType { STEERING = 0, ARROWS = 1 };

  /// Seconds on the level timer when a HUD starts.
  static constexpr float kLevelTime = 300;
  /// The speed limit a HUD starts with; shown nowhere until SetSpeedLimit.
  static constexpr float kStartSpeedLimit = 500;
  /// Seconds the respawn button stays unavailable after use.
  static constexpr float kRespawnCooldown = 3;
  /// The cruise switch is available from this speed on (and only with the accelerator up).
  static constexpr float kCruiseMinSpeed = 20;

  ControlType type = ControlType::STEERING;
  engine::Ref<engine::Text> timeTxt;
  engine::Ref<engine::Text> speedTxt;
  engine::Ref<engine::Text> playerSpeed;
  engine::Ref<engine::Text> levelTxt;
  engine::Ref<engine::GameObject> uiParent;
  engine::Ref<engine::GameObject> controls;
  engine::Ref<engine::GameObject> steeringObj;
  engine::Ref<engine::GameObject> arrowsObj;
  engine::Ref<engine::GameObject> repairBtn;
  engine::Ref<engine::Toggle> SportsBtn;
  engine::Ref<engine::Toggle> CruiseBtn;
  engine::Ref<engine::Toggle> Headlights;
  engine::Ref<engine::Toggle> Seatbelt;
  engine::Ref<engine::Button> accelBtn;
  engine::Ref<engine::Button> respawn;
  // The game's names for the driving inputs of the engine this HUD steps in.
  static inline engine::DrivingInput& accelVal = engine::DrivingInputs::accelVal;
  static inline engine::DrivingInput& brakeVal = engine::DrivingInputs::brakeVal;
  static inline engine::DrivingInput& handBrakeVal = engine::DrivingInputs::handBrakeVal;
  static inline engine::DrivingInput& turnVal = engine::DrivingInputs::turnVal;
  static inline float speed = 0;
  engine::Ref<engine::VehicleController> carController;

 private:
  friend void RegisterHudTypes();
  float tempAccelnVal = 0;
  float tempTurnVal = 0;
  float accelDirection = 1;
  float oldSpeed = 0;
  float newSpeedLimit = 0;

 public:
  float accelSwitchSpeed = 0.2f;
  float steerSwitchSpeed = 0.2f;

 private:
  bool startTime = false;
  bool inCruiseMode = false;
  float tempTime = 0;
  bool isAccPressed = false;
  float speedLimit = 0;
  [[maybe_unused]] float speedPaneltyTime = 0;

 public:
  bool steerLeft = false;
  bool steerRight = false;
  /// While set, another driver (the autopilot) writes the four driving inputs and the
  /// HUD's own smoothing leaves them as it wrote them.
  bool externalDriver = false;

 private:
  int paneltiesRecieved = 0;
  int RadioCount = 0;

 public:
  // Lifecycle ----------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Display side ---------------------------------------------------------------------------
  void HandleTime();
  void SetLvlTxt(std::string _str) override;
  void SetNStartTime(float _val);
  void SetSpeedLimit(float _val);
  void UpdateControls();
  void Press_ControlChange();
  void Press_Pause();
  void Press_Settings();
  void ResetControls() override;
  void DisableHUD();
  void SetCarController(engine::VehicleController* controller) override;

  // Driving controls ------------------------------------------------------------------------
  void OnPress_Forward();
  void onClick_Forward();
  void OnRelease_Forward();
  void OnPress_Reverse() override;
  void OnRelease_Reverse();
  void OnPress_HandBrake();
  void OnRelease_Handbrake();
  void OnPress_TurnLeft();
  void OnPress_TurnRight();
  void OnRelease_TurnRightOrLeft();
  void OnPress_ToggleGear();
  void Press_Camera();
  void OnPress_Reset();
  void EnableRespawnbtn();
  void Onpress_Repair();
  void OnPress_Turbo();
  void OnPress_Cruise();
  void Disable_CruiseControl();
  void OnPress_Horn();
  void OnPress_Headlights();
  void OnPress_Seatbelt();
  void onPress_Dipper();
  void onPress_Radio();
  /// The keyboard mapping of the first desktop build; no frame step calls it (the hotkeys on the
  /// HUD's widgets drive the game on a desktop).
  void HandlingKeyboardControls();

  // Properties ------------------------------------------------------------------------------
  bool StartTime() const { return startTime; }
  void StartTime(bool value) { startTime = value; }
  float TempTime() const { return tempTime; }
  void TempTime(float value) { tempTime = value; }
  int PaneltiesRecieved() const { return paneltiesRecieved; }
  void PaneltiesRecieved(int value) { paneltiesRecieved = value; }

  // Read-only views for tests and the debug view ---------------------------------------------
  float TempAccelnVal() const { return tempAccelnVal; }
  float TempTurnVal() const { return tempTurnVal; }
  float AccelDirection() const { return accelDirection; }
  float OldSpeed() const { return oldSpeed; }
  bool InCruiseMode() const { return inCruiseMode; }
  bool IsAccPressed() const { return isAccPressed; }
  float SpeedLimit() const { return speedLimit; }
  int GetRadioCount() const { return RadioCount; }

 private:
  void StepDrivingInputs();
  void ShowSpeed();
  void UpdateCruiseAvailability();
  void SwitchCruiseOff();
};

}  // namespace game
