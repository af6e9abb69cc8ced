/*
 * Exercises the operations a game calls on a car: taking control away, handing it to another
 * controller, resetting, limiting speed and switching sports mode. Each test spawns a car on the
 * flat track and sets its state through the model or the physics world. Control changes need an
 * Update before Controls or the body's drag reflect them, whereas a reset and the settings changes
 * can be read back at once.
 */
#include <gtest/gtest.h>

#include "vehicle_fixture.h"

namespace engine::vehicle {
namespace {

using testing::TrackTest;

class VehicleOperationsTest : public TrackTest {};

TEST_F(VehicleOperationsTest, DragFollowsTheThrottleWhileControllable) {
  VehicleModel& c = Spawn();
  struct Step {
    float accel;
    bool controllable;
    float drag;
  };
  // The order matters for the last step. With control off the drag is left as it was, so it stays
  // at the 0.01 set by the step before, although a zero accelerator would otherwise give 0.2. The
  // -1 step shows that a negative accelerator counts as no throttle.
  for (Step s : {Step{1, true, 0.01f}, Step{0, true, 0.2f}, Step{0.3f, true, 0.01f},
                 Step{-1, true, 0.2f}, Step{1, true, 0.01f}, Step{0, false, 0.01f}}) {
    DrivingInputs::accelVal = s.accel;
    c.SetCanControl(s.controllable);
    c.Update();
    EXPECT_FLOAT_EQ(world.GetDrag(c.Body()), s.drag) << s.accel << " " << s.controllable;
  }
}

TEST_F(VehicleOperationsTest, NotControllableStandsOnTheHandbrake) {
  VehicleModel& c = Spawn();
  // Both pedals and the steering are fully applied, so any input leaking through would show in the
  // controls. The same values take effect once control is returned.
  DrivingInputs::accelVal = 1;
  DrivingInputs::brakeVal = 1;
  DrivingInputs::turnVal = 1;
  c.SetCanControl(false);
  c.Update();
  EXPECT_EQ(c.Controls(), kNotControllable);
  Seconds(2);
  EXPECT_LT(c.CurrentSpeed(), 0.5f);
  c.SetCanControl(true);
  c.Update();
  EXPECT_EQ(c.Controls(), (VehicleControls{1, 1, 1, 0}));
}

TEST_F(VehicleOperationsTest, AnotherControllerDrivesWithoutTheSharedInputs) {
  VehicleModel& c = Spawn();
  DrivingInputs::accelVal = 1;
  // Steering of -2 is outside the range and arrives as -1. The shared accelerator is held at 1 all
  // the while, so a throttle of 0 shows it is not read until the release.
  c.SetExternalControls({0, 1, -2, 0});
  c.Update();
  EXPECT_EQ(c.Controls(), (VehicleControls{0, 1, -1, 0}));
  c.ReleaseExternalControls();
  c.Update();
  EXPECT_EQ(c.Controls().throttle, 1.0f);
}

TEST_F(VehicleOperationsTest, ResetStandsUprightKeepsHeadingAndVelocitiesAndLiftsByThree) {
  VehicleModel& c = Spawn();
  // The rightmost rotation applies first. The roll turns about the nose and leaves its direction
  // alone, and a 70 degree pitch still leaves the nose a horizontal part, so the flattened heading
  // remains 37 degrees.
  Quat tilted = Quat::AngleAxis(37, Vec3::Up()) * Quat::AngleAxis(70, Vec3::Right()) *
                Quat::AngleAxis(-120, Vec3::Forward());
  world.SetPose(c.Body(), {{4, 1.5f, 9}, tilted});
  world.SetVelocity(c.Body(), {1, 2, 3});
  world.SetAngularVelocity(c.Body(), {0.5f, 0, -0.25f});
  Vec3 headingBefore = tilted * Vec3::Forward();
  c.Reset();
  physics::Pose p = world.GetPose(c.Body());
  EXPECT_NEAR(p.position.x, 4, 1e-4f);
  // 1.5 plus the lift of 3.
  EXPECT_NEAR(p.position.y, 4.5f, 1e-4f);
  EXPECT_NEAR(p.position.z, 9, 1e-4f);
  Vec3 up = p.rotation * Vec3::Up();
  EXPECT_NEAR(up.y, 1.0f, 1e-5f);
  Vec3 fwd = p.rotation * Vec3::Forward();
  Vec3 flat = Vec3{headingBefore.x, 0, headingBefore.z}.Normalized();
  EXPECT_NEAR(Dot(fwd, flat), 1.0f, 1e-5f);
  EXPECT_EQ(world.GetVelocity(c.Body()), (Vec3{1, 2, 3}));
  EXPECT_EQ(world.GetAngularVelocity(c.Body()), (Vec3{0.5f, 0, -0.25f}));
}

TEST_F(VehicleOperationsTest, ResetWithTheNosePointingDownUsesTheRoofForHeading) {
  VehicleModel& c = Spawn();
  // Heading 90 (nose to +x), then pitched nose-down by 90.
  Quat q = Quat::AngleAxis(90, Vec3::Up()) * Quat::AngleAxis(90, Vec3::Right());
  world.SetPose(c.Body(), {{0, 2, 0}, q});
  c.Reset();
  // A nose pointing straight down has no horizontal part to take a heading from. The roof of this
  // pose points to +x, the way the nose faced before pitching, so the upright car must face +x.
  Vec3 fwd = world.GetPose(c.Body()).rotation * Vec3::Forward();
  EXPECT_NEAR(fwd.x, 1.0f, 1e-4f);
}

TEST_F(VehicleOperationsTest, SetTopSpeedClampsAndCapsTheCar) {
  VehicleModel& c = Spawn();
  c.SetTopSpeed(3);
  EXPECT_EQ(c.TopSpeed(), 10.0f);
  c.SetTopSpeed(1000);
  EXPECT_EQ(c.TopSpeed(), 400.0f);
  c.SetTopSpeed(30);
  EXPECT_EQ(c.TopSpeed(), 30.0f);
  Seconds(1);
  DrivingInputs::accelVal = 1;
  float highest = 0;
  // The peak is tracked over all the frames because a brief overshoot would not show in the final
  // speed. The last check makes sure the car actually gets close to the cap.
  Frames(500, [&] { highest = std::max(highest, c.CurrentSpeed()); });
  EXPECT_LE(highest, 30.0f + 1e-3f);
  EXPECT_GT(c.CurrentSpeed(), 28.0f);
}

TEST_F(VehicleOperationsTest, SportsModeOnTheCarAndCruiseTogether) {
  VehicleModel& c = Spawn();
  // This is a copy, so it keeps the starting values while the car's own settings change.
  const VehicleSettings original = c.Settings();
  c.SetSportsMode(false);  // before ever on: effects only
  EXPECT_FALSE(c.SportsMode().effects);
  EXPECT_EQ(c.Settings().topSpeed, original.topSpeed);
  EXPECT_EQ(c.Settings().upshiftRpm, original.upshiftRpm);

  // Cruise caps at 35, sports adds 25 on top, cruise off restores, sports off takes 25 away.
  float saved = c.TopSpeed();
  // With a saved speed of 160, the sequence is 35, then 60 with sports on, 160 when the saved
  // value is put back, and 135 with sports off. Switching off subtracts 25 from whatever is set
  // and does not recall an earlier speed.
  c.SetTopSpeed(35);
  c.SetSportsMode(true);
  EXPECT_TRUE(c.SportsMode().effects);
  EXPECT_EQ(c.TopSpeed(), 60.0f);
  c.SetTopSpeed(saved);
  c.SetSportsMode(false);
  EXPECT_EQ(c.TopSpeed(), saved - 25);
  EXPECT_EQ(c.Settings().maxTorque, original.maxTorque);
  EXPECT_EQ(c.Settings().minEngineRpm, original.minEngineRpm);
  EXPECT_TRUE(c.SportsMode().firstUse);
  // While this flag is set, another switch-off would take away a further 25. Once it is cleared,
  // the call below leaves the top speed alone.
  c.ClearSportsModeFirstUse();
  c.SetSportsMode(false);
  EXPECT_EQ(c.TopSpeed(), saved - 25);
}

TEST_F(VehicleOperationsTest, StandingEngineTurnsAtTheMinimumSpeedOfTheMode) {
  VehicleModel& c = Spawn();
  float normalIdlePitch = c.EngineSound().idlePitch;
  EXPECT_NEAR(normalIdlePitch, 1.0f, 1e-4f);  // standing: the idle clip at its own speed
  // Sports mode raises the minimum engine speed, so the expected value is read from the current
  // settings. The five frames that follow let the engine speed be worked out again.
  c.SetSportsMode(true);
  Seconds(0.1f);
  EXPECT_NEAR(c.EngineRpm(), c.Settings().minEngineRpm, 1.0f);
}

}  // namespace
}  // namespace engine::vehicle
