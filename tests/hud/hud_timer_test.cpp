// The HUD's display side on the real HUD template: the level timer, the texts, the layouts and
// the reset at the end of a run.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hud/hud_format.h"
#include "tests/hud/hud_world.h"

namespace hudtest {
namespace {

using engine::KeyCode;

// Rounding comes first, so 299.98 is already 300 when it is split into minutes and seconds. The
// split truncates toward zero: -61 gives -1 and -1, each with its own sign, while -1 gives 0 and
// -1. 6000 s is 100 minutes, so two digits are a minimum width and not a limit.
TEST(HudFormat, ClockAndNumbers) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // Whole seconds round half to even; minutes and seconds keep two digits.
  const Case cases[] = {{300, "05 : 00"},  {299.98f, "05 : 00"}, {59.4f, "00 : 59"},
                        {61, "01 : 01"},   {0.5f, "00 : 00"},    {1.5f, "00 : 02"},
                        {2.5f, "00 : 02"}, {-1, "00 : -01"},     {6000, "100 : 00"},
                        {-61, "-01 : -01"}};
  for (const Case& c : cases) {
    char buf[32];
    EXPECT_EQ(game::hud::FormatClock(game::hud::RoundHalfEven(c.seconds), buf), c.shown)
        << c.seconds;
  }
  char buf[32];
  // At most seven significant digits survive, which hides the float's own error in 0.1 and turns
  // the nine-digit value into an exponent form with a rounded last digit.
  EXPECT_EQ(game::hud::FormatGeneral(40, buf), "40");
  EXPECT_EQ(game::hud::FormatGeneral(12.5f, buf), "12.5");
  EXPECT_EQ(game::hud::FormatGeneral(0.1f, buf), "0.1");
  EXPECT_EQ(game::hud::FormatGeneral(123456789.0f, buf), "1.234568E+08");
}

TEST(HudTimer, StartsOnlyWithTheAcceleratorOrTheBrake) {
  struct Case {
    const char* what;
    std::function<void(HudWorld&)> act;
    bool runs;
  };
  // An ASSERT inside one of these lambdas leaves only the lambda. The test goes on, and the checks
  // after the 20 seconds still run for that case.
  const Case cases[] = {
      {"accelerator", [](HudWorld& w) { ASSERT_TRUE(w.w().Press("Accelerator")); }, true},
      {"brake", [](HudWorld& w) { ASSERT_TRUE(w.w().Press("Brake")); }, true},
      {"accelerator key", [](HudWorld& w) { w.w().HoldKey(KeyCode::W); }, true},
      {"brake key", [](HudWorld& w) { w.w().HoldKey(KeyCode::DownArrow); }, true},
      {"steering, handbrake and buttons",
       [](HudWorld& w) {
         // "Left" can be pressed because the default record selects the arrow layout; the steering
         // layout hides it.
         ASSERT_TRUE(w.w().Press("Left"));
         ASSERT_TRUE(w.w().Press("Handbrake"));
         ASSERT_TRUE(w.w().Click("Horn"));
         ASSERT_TRUE(w.w().Click("CameraButton"));
         ASSERT_TRUE(w.w().Click("Sports"));
         w.w().HoldKey(KeyCode::D);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HudWorld w;
    // These frames let the HUD start before any input arrives. Its start zeroes the shared inputs,
    // as the HudReset tests check.
    w.Frames(2);
    c.act(w);
    w.Seconds(20);
    EXPECT_EQ(w.hud()->StartTime(), c.runs);
    EXPECT_EQ(w.Shown("TimerPanel"), c.runs);
    if (c.runs) {
      // 300 - 20 leaves 280. The tolerance of 0.05 s is about three frames of 1/64 s, which covers
      // the frames around the start.
      EXPECT_NEAR(w.hud()->TempTime(), 280, 0.05);
      EXPECT_EQ(w.TextOf("Time"), "04 : 40");
    } else {
      // Exact equality is meant: not even one frame may be taken off an idle timer.
      EXPECT_EQ(w.hud()->TempTime(), 300);
    }
  }
}

TEST(HudTimer, FirstValueAndFailureInTheFrameTimeRunsOut) {
  HudWorld w;
  w.Frames(1);
  ASSERT_TRUE(w.w().Press("Accelerator"));
  w.Frames(1);
  EXPECT_EQ(w.TextOf("Time"), "05 : 00");  // 299.98 rounds to 300
  EXPECT_TRUE(w.Shown("TimerPanel"));

  // 4/64 s left: the fourth frame takes it to 0 and fails the run in that frame.
  w.hud()->SetNStartTime(4.0f / 64);
  // Three frames leave 1/64 s. Both the start value and the frame length are exact in binary, so
  // no rounding remainder can move the end to another frame.
  w.Frames(3);
  EXPECT_FALSE(w.run()->levelFailed);
  w.Frames(1);
  EXPECT_TRUE(w.run()->levelFailed);
  EXPECT_FALSE(w.hud()->StartTime());
  // The HUD is inactive by now, but the lookup by name also covers inactive objects, so the last
  // text can still be read.
  EXPECT_EQ(w.TextOf("Time"), "00 : 00");
  EXPECT_FALSE(w.Any("HUD")->activeSelf());  // the run hides the HUD at once
  // Running out of time opens the ordinary level-fail screen a second later.
  w.Seconds(0.9);
  // 0.9 s is 58 frames, short of the 64 in a second. The 0.2 s below adds 13, and 71 frames are
  // past it.
  EXPECT_EQ(w.Count("LevelFail"), 0);
  w.Seconds(0.2);
  EXPECT_EQ(w.Count("LevelFail"), 1);
  EXPECT_EQ(w.Count("OutOfTime"), 0);
}

TEST(HudTimer, PauseStopsItAndResumeContinues) {
  HudWorld w;
  w.Frames(1);
  ASSERT_TRUE(w.w().Press("Brake"));
  w.Seconds(1);
  ASSERT_TRUE(w.w().Click("PauseButton"));
  w.Frames(1);  // the pause screen freezes the game as it starts
  ASSERT_EQ(w.Count("Pause"), 1);
  // Read only after the freezing frame, since the timer may still run between the click and the
  // pause screen's start.
  const float left = w.hud()->TempTime();
  w.Seconds(5);
  EXPECT_EQ(w.hud()->TempTime(), left);
  w.w().TapKey(KeyCode::Escape);
  EXPECT_EQ(w.Count("Pause"), 0);
  const float resumed = w.hud()->TempTime();
  // Up to two frames of running time, 2/64 s, may pass between the key and this reading.
  EXPECT_GE(resumed, left - 2 * HudWorld::kFrame);
  w.Seconds(1);
  EXPECT_FLOAT_EQ(w.hud()->TempTime(), resumed - 1);
}

TEST(HudTimer, SetNStartTimeIdleAndRunning) {
  HudWorld w;
  w.Frames(1);
  // No pedal has been pressed here: setting the time starts the timer by itself.
  w.hud()->SetNStartTime(30);
  w.Frames(1);
  EXPECT_EQ(w.TextOf("Time"), "00 : 30");
  EXPECT_TRUE(w.Shown("TimerPanel"));
  w.Seconds(10);
  // 641 frames have run since the call, so 30 - 10.016 = 19.98 is left, which rounds to 20.
  EXPECT_EQ(w.TextOf("Time"), "00 : 20");
  w.hud()->SetNStartTime(90);  // replaces the time left
  w.Frames(1);
  EXPECT_EQ(w.TextOf("Time"), "01 : 30");
}

TEST(HudDisplay, SpeedLimitTexts) {
  const std::pair<float, const char*> cases[] = {{40, "40 MPH"}, {12.5f, "12.5 MPH"}};
  // The panel stays shown once a limit is set, so each case needs a fresh world to see it hidden
  // first.
  for (auto [limit, shown] : cases) {
    HudWorld w;
    w.Frames(1);
    EXPECT_FALSE(w.Shown("SpeedLimitPanel"));
    w.hud()->SetSpeedLimit(limit);
    // No frame is stepped after the call, so the panel and its text must change within it.
    EXPECT_TRUE(w.Shown("SpeedLimitPanel"));
    EXPECT_EQ(w.TextOf("SpeedLimit"), shown);
    EXPECT_EQ(w.hud()->SpeedLimit(), limit);
  }
}

TEST(HudDisplay, SpeedShowsTheVehicleInWholeNumbers) {
  HudWorld w;
  w.Frames(1);
  EXPECT_EQ(w.TextOf("Speed"), "0");
  ASSERT_TRUE(w.w().Press("Accelerator"));
  w.Seconds(3);
  const float speed = w.car()->CurrentSpeed();
  // Without a car that really moves, a text stuck at "0" could pass the comparison below.
  ASSERT_GT(speed, 5);
  w.Frames(1);
  // Half a unit covers the rounding to a whole number, and the other 1 the change in speed between
  // writing the text and reading the vehicle.
  EXPECT_NEAR(std::stof(w.TextOf("Speed")), w.car()->CurrentSpeed(), 0.5 + 1);
  EXPECT_EQ(w.TextOf("Speed").find('.'), std::string::npos);
}

TEST(HudLayout, PreferenceAndTheLayoutButton) {
  for (bool steering : {false, true}) {
    SCOPED_TRACE(steering ? "steering first" : "arrows first");
    HudWorld w({.steering = steering});
    w.Frames(1);
    using T = game::HUDListner::ControlType;
    const T first = steering ? T::STEERING : T::ARROWS;
    EXPECT_EQ(w.hud()->type, first);
    EXPECT_EQ(w.Shown("SteeringWheel"), steering);
    EXPECT_EQ(w.Shown("Left"), !steering);

    // One click flips three things together, without a frame in between: the control type, the
    // stored preference and the visible widgets.
    ASSERT_TRUE(w.w().Click("Layout"));
    EXPECT_NE(w.hud()->type, first);
    EXPECT_EQ(w.prefs().IsSteerControl(), !steering);
    EXPECT_EQ(w.Shown("SteeringWheel"), !steering);
    EXPECT_EQ(w.Shown("Left"), steering);

    w.Frames(1);
    ASSERT_TRUE(w.w().Click("Layout"));
    EXPECT_EQ(w.hud()->type, first);
    EXPECT_EQ(w.prefs().IsSteerControl(), steering);
    EXPECT_EQ(w.Shown("SteeringWheel"), steering);
  }
}

TEST(HudReset, ResetControlsKeepsBrakeAndHandbrake) {
  HudWorld w;
  w.Frames(1);
  ASSERT_TRUE(w.w().Press("Accelerator"));
  ASSERT_TRUE(w.w().Press("Brake"));
  ASSERT_TRUE(w.w().Press("Handbrake"));
  ASSERT_TRUE(w.w().Press("Left"));
  w.Frames(10);
  ASSERT_EQ(game::HUDListner::accelVal, 1);
  // Left steers negative. The value is checked before the reset so that the zero afterwards means
  // something.
  ASSERT_LT(game::HUDListner::turnVal, 0);
  w.hud()->ResetControls();
  EXPECT_EQ(game::HUDListner::accelVal, 0);
  EXPECT_EQ(game::HUDListner::turnVal, 0);
  // A completed run brakes through the HUD first and resets the controls afterwards, so clearing
  // the brake here would undo that braking.
  EXPECT_EQ(game::HUDListner::brakeVal, 1);
  EXPECT_EQ(game::HUDListner::handBrakeVal, 1);
  EXPECT_FALSE(w.hud()->StartTime());
  EXPECT_FALSE(w.Shown("Controls"));
  // Showing the HUD again does not bring the controls back.
  w.run()->DisableHud();
  w.run()->EnableHud();
  EXPECT_FALSE(w.Shown("Controls"));
}

TEST(HudReset, StartZeroesTheSharedInputsAndPublishes) {
  engine::DrivingInputs::accelVal = 0.7f;
  engine::DrivingInputs::brakeVal = 1;
  // The HUD's names and the vehicle's are one set of values.
  EXPECT_EQ(&game::HUDListner::accelVal, &engine::DrivingInputs::accelVal);
  EXPECT_EQ(&game::HUDListner::turnVal, &engine::DrivingInputs::turnVal);
  HudWorld w;
  // Building the world already zeroes the inputs. Only a value set after that can show that the
  // HUD's own start clears them too.
  engine::DrivingInputs::handBrakeVal = 1;  // left over from an earlier run
  w.Frames(1);
  EXPECT_EQ(game::Toolbox::HUDListner(), w.Widget<game::HUDListner>("HUD"));
  EXPECT_EQ(game::HUDListner::accelVal, 0);
  EXPECT_EQ(game::HUDListner::brakeVal, 0);
  EXPECT_EQ(game::HUDListner::handBrakeVal, 0);
  EXPECT_EQ(w.hud()->SpeedLimit(), 500);
  // No pedal is pressed, so the frame above takes nothing off the starting time.
  EXPECT_EQ(w.hud()->TempTime(), 300);
  EXPECT_TRUE(w.w().HasNoErrors());
}

}  // namespace
}  // namespace hudtest
