// The HUD's driving controls through its own widgets: pedals, arrows, gear, cruise, sports,
// respawn, the sound buttons, and the vehicle handlers without a vehicle.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hud/night_headlights.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_camera.h"
#include "tests/hud/hud_world.h"

namespace hudtest {
namespace {

using game::HUDListner;

/// Holds the accelerator until the car goes at least `kmh`, then lets go.
void DriveUpTo(HudWorld& w, float kmh) {
  ASSERT_TRUE(w.w().Press("Accelerator"));
  ASSERT_TRUE(w.w().StepUntil([&] { return w.car()->CurrentSpeed() >= kmh; }, 20));
  ASSERT_TRUE(w.w().Release("Accelerator"));
}

TEST(HudPedals, ThrottleEasesInAndOutInFiveFrames) {
  HudWorld w;
  w.Frames(1);
  ASSERT_TRUE(w.w().Press("Accelerator"));
  for (float expected : {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f}) {
    w.Frames(1);
    EXPECT_NEAR(HUDListner::accelVal, expected, 1e-6);
  }
  ASSERT_TRUE(w.w().Release("Accelerator"));
  for (float expected : {0.8f, 0.6f, 0.4f, 0.2f, 0.0f}) {
    w.Frames(1);
    EXPECT_NEAR(HUDListner::accelVal, expected, 1e-6);
  }
  EXPECT_EQ(HUDListner::accelVal, 0);
}

TEST(HudPedals, GearToggleDrivesAccelToMinusOneWithNoThrottle) {
  HudWorld w;
  w.Frames(1);
  ASSERT_TRUE(w.w().Click("Gear"));
  EXPECT_EQ(w.hud()->AccelDirection(), -1);
  ASSERT_TRUE(w.w().Press("Accelerator"));
  w.Frames(6);
  EXPECT_EQ(HUDListner::accelVal, -1);
  EXPECT_EQ(w.car()->model()->Controls().throttle, 0);
  // The sign only applies to the next press: toggling back while held keeps the target.
  ASSERT_TRUE(w.w().Click("Gear"));
  w.Frames(3);
  EXPECT_EQ(HUDListner::accelVal, -1);
}

TEST(HudPedals, BrakeAndHandbrakeAreOnWhileHeld) {
  HudWorld w;
  w.Frames(1);
  ASSERT_TRUE(w.w().Press("Brake"));
  ASSERT_TRUE(w.w().Press("Handbrake"));
  EXPECT_EQ(HUDListner::brakeVal, 1);
  EXPECT_EQ(HUDListner::handBrakeVal, 1);
  w.Frames(2);
  EXPECT_EQ(w.car()->model()->Controls().handbrake, 1);
  ASSERT_TRUE(w.w().Release("Brake"));
  ASSERT_TRUE(w.w().Release("Handbrake"));
  EXPECT_EQ(HUDListner::brakeVal, 0);
  EXPECT_EQ(HUDListner::handBrakeVal, 0);
}

TEST(HudArrows, SteeringRatesWithAndWithoutSportsMode) {
  struct Case {
    bool sports;
    float rate, back;
  };
  for (Case c : {Case{false, 1.5f, 4}, Case{true, 2.5f, 5}}) {
    SCOPED_TRACE(c.sports ? "sports" : "normal");
    HudWorld w;  // the arrow layout
    w.Frames(1);
    if (c.sports) {
      ASSERT_TRUE(w.w().Click("Sports"));
    }
    ASSERT_TRUE(w.w().Press("Left"));
    w.Frames(16);
    EXPECT_FLOAT_EQ(w.hud()->TempTurnVal(), -16 * c.rate / 64);
    // turnVal follows by 0.2 a frame at most, so it has caught up by now.
    EXPECT_FLOAT_EQ(HUDListner::turnVal, w.hud()->TempTurnVal());
    // It passes -1 by one small step, then stays there.
    w.Seconds(2);
    EXPECT_LT(w.hud()->TempTurnVal(), -1);
    EXPECT_GT(w.hud()->TempTurnVal(), -1 - c.rate / 64);
    const float held = w.hud()->TempTurnVal();
    ASSERT_TRUE(w.w().Release("Left"));
    w.Frames(8);
    EXPECT_NEAR(w.hud()->TempTurnVal(), held + 8 * c.back / 64, 1e-5);
    w.Seconds(1);
    EXPECT_EQ(w.hud()->TempTurnVal(), 0);
    EXPECT_EQ(HUDListner::turnVal, 0);
  }
}

TEST(HudArrows, BothArrowsCancelAndEitherReleaseClearsBoth) {
  for (const char* released : {"Left", "Right"}) {
    SCOPED_TRACE(released);
    HudWorld w;
    w.Frames(1);
    ASSERT_TRUE(w.w().Press("Left"));
    ASSERT_TRUE(w.w().Press("Right"));
    w.Frames(30);
    EXPECT_EQ(w.hud()->TempTurnVal(), 0);
    ASSERT_TRUE(w.w().Release(released));
    EXPECT_FALSE(w.hud()->steerLeft);
    EXPECT_FALSE(w.hud()->steerRight);
  }
}

TEST(HudSteering, WheelLayoutTakesTheHorizontalAxis) {
  HudWorld w({.steering = true});
  w.Frames(1);
  EXPECT_FALSE(w.w().Press("Left"));  // the arrows are hidden in this layout
  w.w().SetAxis("Horizontal", -0.6f);
  w.Frames(1);
  EXPECT_FLOAT_EQ(HUDListner::turnVal, -0.6f);
  w.w().ReleaseAxis("Horizontal");
  w.Frames(1);
  EXPECT_EQ(HUDListner::turnVal, 0);
}

TEST(HudCruise, AvailableFromTwentyOnlyWithTheAcceleratorUp) {
  HudWorld w;
  w.Frames(1);
  auto* cruise = w.Widget<engine::Toggle>("Cruise");
  EXPECT_FALSE(cruise->interactable);
  ASSERT_TRUE(w.w().Press("Accelerator"));
  ASSERT_TRUE(w.w().StepUntil([&] { return w.car()->CurrentSpeed() >= 20; }, 20));
  w.Frames(1);
  EXPECT_FALSE(cruise->interactable) << "accelerator held";
  // A pedal let go over itself also sends its click; the switch is available all the same.
  ASSERT_TRUE(w.w().Release("Accelerator"));
  w.Frames(1);
  ASSERT_GE(w.car()->CurrentSpeed(), 20);
  EXPECT_TRUE(cruise->interactable) << "accelerator up";
  ASSERT_TRUE(w.w().Press("Brake"));
  ASSERT_TRUE(w.w().StepUntil([&] { return w.car()->CurrentSpeed() < 20; }, 20));
  w.Frames(1);
  EXPECT_FALSE(cruise->interactable) << "below 20";
}

TEST(HudCruise, HoldsTheSpeedAndEndsWithTheBrakeRestoringTopSpeed) {
  HudWorld w;
  w.Frames(1);
  const float topSpeed = w.car()->TopSpeed();
  DriveUpTo(w, 35);
  w.Frames(1);
  const float speed = w.car()->CurrentSpeed();
  ASSERT_TRUE(w.w().Click("Cruise"));
  EXPECT_TRUE(w.hud()->InCruiseMode());
  EXPECT_TRUE(w.hud()->StartTime());
  EXPECT_FLOAT_EQ(w.car()->TopSpeed(), speed);
  w.Frames(5);
  EXPECT_EQ(HUDListner::accelVal, 1) << "throttle held without the pedal";
  w.Seconds(3);
  EXPECT_NEAR(w.car()->CurrentSpeed(), speed, 6);

  ASSERT_TRUE(w.w().Press("Brake"));
  EXPECT_FALSE(w.Widget<engine::Toggle>("Cruise")->isOn);
  EXPECT_FALSE(w.hud()->InCruiseMode());
  EXPECT_EQ(w.hud()->TempAccelnVal(), 0);
  EXPECT_FLOAT_EQ(w.car()->TopSpeed(), topSpeed);
  EXPECT_TRUE(w.w().HasLine("Disable by CruiseBtn_itself"));
}

TEST(HudCruise, AcceleratorClickAndHandbrakeEndItToo) {
  for (const char* widget : {"Accelerator", "Handbrake"}) {
    SCOPED_TRACE(widget);
    HudWorld w;
    w.Frames(1);
    DriveUpTo(w, 25);
    w.Frames(1);
    ASSERT_TRUE(w.w().Click("Cruise"));
    ASSERT_TRUE(w.hud()->InCruiseMode());
    ASSERT_TRUE(w.w().Click(widget));
    EXPECT_FALSE(w.hud()->InCruiseMode());
    EXPECT_EQ(w.w().CountLines("Disable by CruiseBtn_itself"), 1);
  }
}

TEST(HudCruise, SportsModeDuringCruiseAndTheOrderOfRestores) {
  HudWorld w;
  w.Frames(1);
  const float topSpeed = w.car()->TopSpeed();
  DriveUpTo(w, 30);
  w.Frames(1);
  const float speed = w.car()->CurrentSpeed();
  ASSERT_TRUE(w.w().Click("Cruise"));
  ASSERT_TRUE(w.w().Click("Sports"));
  EXPECT_FLOAT_EQ(w.car()->TopSpeed(), speed + 25);
  ASSERT_TRUE(w.w().Click("Cruise"));  // off: back to the speed saved before cruise
  EXPECT_FLOAT_EQ(w.car()->TopSpeed(), topSpeed);
  ASSERT_TRUE(w.w().Click("Sports"));  // off: takes its 25 from that
  EXPECT_FLOAT_EQ(w.car()->TopSpeed(), topSpeed - 25);
}

TEST(HudSports, SwitchesTheVehicleAndItsEngineSounds) {
  HudWorld w;
  w.Frames(1);
  const float topSpeed = w.car()->TopSpeed();
  // Off before it was ever on in this run: only the effects change.
  auto* sports = w.Widget<engine::Toggle>("Sports");
  sports->SetIsOn(true);
  sports->SetIsOn(false);
  EXPECT_FLOAT_EQ(w.car()->TopSpeed(), topSpeed);
  ASSERT_TRUE(w.w().Click("Sports"));
  EXPECT_TRUE(w.car()->model()->SportsMode().effects);
  EXPECT_FLOAT_EQ(w.car()->TopSpeed(), topSpeed + 25);
  EXPECT_EQ(w.car()->engineSoundLow->clip, w.sound().Sportsmode[0]);
  ASSERT_TRUE(w.w().Click("Sports"));
  EXPECT_FALSE(w.car()->model()->SportsMode().effects);
  EXPECT_EQ(w.car()->engineSoundIdle->clip, w.sound().normalmode[3]);
}

TEST(HudHeadlights, TheSwitchTurnsTheVehiclesHeadLightsOnAndOff) {
  HudWorld w;
  w.Frames(1);
  ASSERT_FALSE(w.car()->headLightsOn);
  ASSERT_TRUE(w.w().Click("Headlights"));
  EXPECT_TRUE(w.car()->headLightsOn);
  ASSERT_TRUE(w.w().Click("Headlights"));
  EXPECT_FALSE(w.car()->headLightsOn);
}

TEST(HudHeadlights, ADarkPlacesWeatherSwitchesThemOnQuietlyAndTheSwitchShowsIt) {
  HudWorld w;
  w.Frames(1);
  engine::GameObject* night = w.w().engine().CreateGameObject("Night");
  night->SetActive(false);
  night->AddComponent<game::NightHeadlights>();
  const size_t shots = w.Effects().size();
  night->SetActive(true);
  EXPECT_TRUE(w.car()->headLightsOn);
  EXPECT_TRUE(w.Widget<engine::Toggle>("Headlights")->isOn);
  EXPECT_EQ(w.Effects().size(), shots);  // no click of the switch
  // One press of the switch puts them out again.
  ASSERT_TRUE(w.w().Click("Headlights"));
  EXPECT_FALSE(w.car()->headLightsOn);
  w.Frames(1);
  EXPECT_FALSE(w.car()->headLights.get() && w.car()->headLights->activeSelf());
}

TEST(HudHeadlights, ADarkPlacesWeatherWithoutACarDoesNothing) {
  HudWorld w;
  w.Frames(1);
  w.hud()->carController = {};
  engine::GameObject* night = w.w().engine().CreateGameObject("Night");
  night->AddComponent<game::NightHeadlights>();
  EXPECT_FALSE(w.Widget<engine::Toggle>("Headlights")->isOn);
  EXPECT_TRUE(w.w().HasNoErrors());
}

TEST(HudRespawn, TwiceWithinThreeSecondsResetsOnce) {
  HudWorld w;
  w.Frames(30);  // settled on the ground
  auto* respawn = w.Widget<engine::Button>("Respawn");
  const float y = w.Any("Car")->transform()->position().y;
  ASSERT_TRUE(w.w().Click("Respawn"));
  EXPECT_NEAR(w.Any("Car")->transform()->position().y, y + 3, 0.01);
  EXPECT_FALSE(respawn->interactable);
  w.Frames(1);
  const float lifted = w.Any("Car")->transform()->position().y;
  w.w().Click("Respawn");  // refused: not interactable
  EXPECT_EQ(w.Any("Car")->transform()->position().y, lifted);
  w.Seconds(2.9);
  EXPECT_FALSE(respawn->interactable);
  w.Seconds(0.2);
  EXPECT_TRUE(respawn->interactable);
}

TEST(HudSounds, EachButtonPlaysItsClip) {
  struct Case {
    const char* widget;
    std::function<game::SoundManager::Clip(game::SoundManager&)> clip;
  };
  const Case cases[] = {
      {"Horn", [](game::SoundManager& s) { return s.horn; }},
      {"Dipper", [](game::SoundManager& s) { return s.DipperFlash; }},
      {"Headlights", [](game::SoundManager& s) { return s.Select; }},
      {"Seatbelt", [](game::SoundManager& s) { return s.Seatbelt_ON; }},
      {"Repair", [](game::SoundManager& s) { return s.Repair; }},
      {"CameraButton", [](game::SoundManager& s) { return s.Select; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget);
    HudWorld w;
    w.Frames(1);
    ASSERT_TRUE(w.w().Click(c.widget));
    auto shots = w.Effects();
    ASSERT_FALSE(shots.empty());
    ASSERT_NE(c.clip(w.sound()), nullptr);
    EXPECT_EQ(shots.back(), c.clip(w.sound())->pcm());
  }
}

TEST(HudSounds, SeatbeltOffRepairFlagAndCameraView) {
  HudWorld w;
  w.Frames(1);
  ASSERT_TRUE(w.w().Click("Seatbelt"));
  ASSERT_TRUE(w.w().Click("Seatbelt"));
  EXPECT_EQ(w.Effects().back(), w.sound().Seatbelt_OFF->pcm());
  ASSERT_TRUE(w.w().Click("Repair"));
  EXPECT_TRUE(w.car()->repairNow());
  auto* cam = w.run()->cameraScript.get();
  const auto before = cam->mode();
  ASSERT_TRUE(w.w().Click("CameraButton"));
  EXPECT_NE(cam->mode(), before);
}

TEST(HudSounds, RadioAlternatesWithTheGameMusic) {
  HudWorld w;
  w.Frames(1);
  ASSERT_TRUE(w.w().Click("Radio"));
  EXPECT_EQ(w.Music(), w.sound().RadioMusic->pcm());
  EXPECT_EQ(w.hud()->GetRadioCount(), 1);
  ASSERT_TRUE(w.w().Click("Radio"));
  EXPECT_EQ(w.Music(), w.sound().gameBG->pcm());
  EXPECT_EQ(w.hud()->GetRadioCount(), 0);
  ASSERT_TRUE(w.w().Click("Radio"));
  EXPECT_EQ(w.Music(), w.sound().RadioMusic->pcm());
  EXPECT_EQ(w.hud()->GetRadioCount(), 1);
}

TEST(HudVehicle, HandlersDoNothingWithoutAVehicle) {
  const std::vector<std::string> handlers = {"OnPress_Reset", "Onpress_Repair", "OnPress_Turbo",
                                             "OnPress_Cruise", "Disable_CruiseControl"};
  for (const std::string& handler : handlers) {
    SCOPED_TRACE(handler);
    HudWorld w;
    w.hud()->carController = nullptr;
    w.Frames(1);
    const size_t shots = w.Effects().size();
    w.Widget<engine::Toggle>("Cruise")->isOn = true;  // as if switched on
    ASSERT_TRUE(engine::Registry::Get().Call(*w.hud(), handler, {}));
    EXPECT_EQ(w.Effects().size(), shots);
    EXPECT_FALSE(w.hud()->InCruiseMode());
    EXPECT_TRUE(w.Widget<engine::Button>("Respawn")->interactable);
    EXPECT_FALSE(w.hud()->StartTime());
    // The frame goes on: inputs and timer run, the speed and the cruise switch are left alone.
    w.Frames(2);
    EXPECT_TRUE(w.w().HasNoErrors());
  }
}

TEST(HudKeyboard, TheOldKeyMappingWorksOnlyWhenCalled) {
  using engine::KeyCode;
  HudWorld w;
  w.Frames(1);
  w.w().HoldKey(KeyCode::S);
  w.w().HoldKey(KeyCode::A);
  w.w().HoldKey(KeyCode::Space);
  w.Frames(1);
  w.hud()->HandlingKeyboardControls();
  EXPECT_EQ(HUDListner::brakeVal, 1);
  EXPECT_EQ(HUDListner::handBrakeVal, 1);
  EXPECT_TRUE(w.hud()->steerLeft);
  EXPECT_TRUE(w.hud()->StartTime());
  w.w().ReleaseKey(KeyCode::A);
  w.Frames(1);
  w.hud()->HandlingKeyboardControls();
  EXPECT_FALSE(w.hud()->steerLeft);
}

}  // namespace
}  // namespace hudtest
