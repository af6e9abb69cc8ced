/*
 * Fills the engine's registry with the names of these components, their fields and their handlers.
 * Each entry pairs a string with a C++ member pointer, so the two can differ, as "controlType" and
 * type do. The calls are chained, so a field or method belongs to the nearest Component call above
 * it. RegisterHudTypes runs the three groups one after another, and all of them write to what
 * Registry::Get returns.
 */
#include "hud/register_hud_types.h"

#include "hud/hud_listner.h"
#include "hud/level_complete_listner.h"
#include "hud/level_fail_listner.h"
#include "hud/night_headlights.h"
#include "hud/pause_listner.h"
#include "hud/tutorial/tutorial_listner.h"
#include "platform/engine/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

namespace {

// The strings repeat the members' spelling letter by letter, mixed styles included, such as
// Onpress_Repair beside onPress_Dipper. The compiler checks the member pointers but not the
// strings, so renaming a member leaves its registered name as it was.
void RegisterHud() {
  using H = HUDListner;
  engine::Registry& r = engine::Registry::Get();
  // Gives the enum values their names. A value added to ControlType has no name in the registry
  // until it gets a pair here.
  r.Enum<H::ControlType>("HUDListner.ControlType", {{"STEERING", H::ControlType::STEERING},
                                                    {"ARROWS", H::ControlType::ARROWS}});
  // One expression up to the semicolon. The member pointers are formed in a free function, so a
  // private member could be listed only if its class made this function a friend.
  r.Component<H>()
      // "type" names the component in a data file, so the layout field is "controlType" there.
      .Field("controlType", &H::type)
      .Field("timeTxt", &H::timeTxt)
      .Field("speedTxt", &H::speedTxt)
      .Field("playerSpeed", &H::playerSpeed)
      .Field("levelTxt", &H::levelTxt)
      .Field("uiParent", &H::uiParent)
      .Field("controls", &H::controls)
      .Field("steeringObj", &H::steeringObj)
      .Field("arrowsObj", &H::arrowsObj)
      .Field("repairBtn", &H::repairBtn)
      .Field("SportsBtn", &H::SportsBtn)
      .Field("CruiseBtn", &H::CruiseBtn)
      .Field("Headlights", &H::Headlights)
      .Field("Seatbelt", &H::Seatbelt)
      .Field("accelBtn", &H::accelBtn)
      .Field("respawn", &H::respawn)
      .Field("carController", &H::carController)
      .Field("accelSwitchSpeed", &H::accelSwitchSpeed)
      .Field("steerSwitchSpeed", &H::steerSwitchSpeed)
      .Field("steerLeft", &H::steerLeft)
      .Field("steerRight", &H::steerRight)
      .Method("HandleTime", &H::HandleTime)
      .Method("SetLvlTxt", &H::SetLvlTxt)
      .Method("SetNStartTime", &H::SetNStartTime)
      .Method("SetSpeedLimit", &H::SetSpeedLimit)
      .Method("UpdateControls", &H::UpdateControls)
      .Method("Press_ControlChange", &H::Press_ControlChange)
      .Method("Press_Pause", &H::Press_Pause)
      .Method("Press_Settings", &H::Press_Settings)
      .Method("ResetControls", &H::ResetControls)
      .Method("DisableHUD", &H::DisableHUD)
      .Method("OnPress_Forward", &H::OnPress_Forward)
      .Method("onClick_Forward", &H::onClick_Forward)
      .Method("OnRelease_Forward", &H::OnRelease_Forward)
      .Method("OnPress_Reverse", &H::OnPress_Reverse)
      .Method("OnRelease_Reverse", &H::OnRelease_Reverse)
      .Method("OnPress_HandBrake", &H::OnPress_HandBrake)
      .Method("OnRelease_Handbrake", &H::OnRelease_Handbrake)
      .Method("OnPress_TurnLeft", &H::OnPress_TurnLeft)
      .Method("OnPress_TurnRight", &H::OnPress_TurnRight)
      .Method("OnRelease_TurnRightOrLeft", &H::OnRelease_TurnRightOrLeft)
      .Method("OnPress_ToggleGear", &H::OnPress_ToggleGear)
      .Method("Press_Camera", &H::Press_Camera)
      .Method("OnPress_Reset", &H::OnPress_Reset)
      .Method("EnableRespawnbtn", &H::EnableRespawnbtn)
      .Method("Onpress_Repair", &H::Onpress_Repair)
      .Method("OnPress_Turbo", &H::OnPress_Turbo)
      .Method("OnPress_Cruise", &H::OnPress_Cruise)
      .Method("Disable_CruiseControl", &H::Disable_CruiseControl)
      .Method("OnPress_Horn", &H::OnPress_Horn)
      .Method("OnPress_Headlights", &H::OnPress_Headlights)
      .Method("OnPress_Seatbelt", &H::OnPress_Seatbelt)
      .Method("onPress_Dipper", &H::onPress_Dipper)
      .Method("onPress_Radio", &H::onPress_Radio)
      .Method("HandlingKeyboardControls", &H::HandlingKeyboardControls);
}

// UpdateMsg is overloaded, so its address alone would be ambiguous; the cast picks the form that
// takes only a string, and the form with a character number gets no entry. PlayText has none
// either: it is reached through StartTypewriterEffect, which fills story before starting it.
void RegisterTutorial() {
  using L = TutorialListner;
  // The base class is named explicitly for this type; the other components registered here leave
  // it to Component.
  engine::Registry::Get()
      .Component<L, engine::Behaviour>()
      .Field("titleTxt", &L::titleTxt)
      .Field("msgTxt", &L::msgTxt)
      .Field("character", &L::character)
      .Field("closeBtn", &L::closeBtn)
      .Field("nextBtn", &L::nextBtn)
      .Method("StartStateAction", &L::StartStateAction)
      .Method("NextButtonStatus", &L::NextButtonStatus)
      .Method("UpdateMsg", static_cast<void (L::*)(std::string)>(&L::UpdateMsg))
      .Method("StartTypewriterEffect", &L::StartTypewriterEffect)
      .Method("OnPress_Close", &L::OnPress_Close)
      .Method("OnPress_NextBtn", &L::OnPress_NextBtn);
}

// The screens share handler names, but each name is registered under its own type, so the same
// string leads to different code: Press_Home asks for an ad on the pause screen and not on the
// level-fail screen.
void RegisterScreens() {
  engine::Registry& r = engine::Registry::Get();
  using C = LevelCompleteListner;
  r.Component<C>()
      .Field("nextButton", &C::nextButton)
      .Field("doubleRewardButton", &C::doubleRewardButton)
      .Field("levelcom", &C::levelcom)
      .Field("levelReward", &C::levelReward)
      .Method("UnlockNextLevel", &C::UnlockNextLevel)
      .Method("StarsHandling", &C::StarsHandling)
      .Method("SetLvlTxt", &C::SetLvlTxt)
      .Method("Press_Next", &C::Press_Next)
      .Method("Press_Restart", &C::Press_Restart)
      .Method("Press_Home", &C::Press_Home)
      .Method("Press_2XReward", &C::Press_2XReward);
  using F = LevelFailListner;
  // UnlockAndPlayNextLevel stands among the button handlers although the ad manager calls it too.
  // It is virtual, so a call through this pointer still reaches the override of the actual object.
  // Start is not listed.
  r.Component<F>()
      .Field("skipBtn", &F::skipBtn)
      .Field("levelfailtext", &F::levelfailtext)
      .Field("failReasonText", &F::failReasonText)
      .Method("Press_Restart", &F::Press_Restart)
      .Method("Press_Home", &F::Press_Home)
      .Method("Press_SkipLevel", &F::Press_SkipLevel)
      .Method("UnlockAndPlayNextLevel", &F::UnlockAndPlayNextLevel)
      .Method("SetLvlTxt", &F::SetLvlTxt);
  using P = PauseListner;
  // "puasetext" is spelled as the member is; changing the string changes the name that data has to
  // use.
  r.Component<P>()
      .Field("puasetext", &P::puasetext)
      .Method("Press_Play", &P::Press_Play)
      .Method("Press_Restart", &P::Press_Restart)
      .Method("Press_Home", &P::Press_Home)
      .Method("SetLvlTxt", &P::SetLvlTxt);
  // This type and the next have no fields or handlers to list, but they still need an entry for
  // the registry to know them by name.
  r.Component<OutOfTimeListner>();
  r.Component<NightHeadlights>();
}

}  // namespace

// The three groups cover different types and none uses a result of another.
void RegisterHudTypes() {
  RegisterHud();
  RegisterScreens();
  RegisterTutorial();
}

}  // namespace game
