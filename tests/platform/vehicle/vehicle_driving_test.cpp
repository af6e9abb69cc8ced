#include <gtest/gtest.h>

#include <algorithm>

#include "vehicle_fixture.h"

namespace engine::vehicle {
namespace {

using testing::TrackTest;

class VehicleDrivingTest : public TrackTest {};

TEST_F(VehicleDrivingTest, SettlesOnItsWheels) {
  VehicleModel& c = Spawn();
  Seconds(2);
  for (int i = 0; i < c.WheelCount(); ++i) EXPECT_TRUE(c.WheelGrounded(i)) << i;
  EXPECT_LT(c.CurrentSpeed(), 0.5f);
  physics::Pose p = world.GetPose(c.Body());
  EXPECT_GT(Dot(p.rotation * Vec3::Up(), Vec3::Up()), 0.999f);
  EXPECT_GT(p.position.y, -0.3f);
  EXPECT_LT(p.position.y, 0.3f);
}

// Spawned a little above the ground, the car drops onto its wheels: the speed readout of a car
// the player has not moved stays at 0 all the while (it once read 8 km/h).
TEST_F(VehicleDrivingTest, DroppingOntoItsWheelsIsNoSpeed) {
  VehicleModel& c = Spawn({}, {{0, 1.0f, 0}});
  float highest = 0, fastestFall = 0;
  Frames(100, [&] {
    highest = std::max(highest, c.CurrentSpeed());
    fastestFall = std::max(fastestFall, -world.GetVelocity(c.Body()).y * 3.6f);
  });
  EXPECT_GT(fastestFall, 5.0f) << "it did fall";
  EXPECT_LT(highest, 0.5f);
}

TEST_F(VehicleDrivingTest, FullThrottleReachesAndHoldsTopSpeed) {
  VehicleSettings s;
  s.topSpeed = 120;
  VehicleModel& c = Spawn(s);
  Seconds(1);
  DrivingInputs::accelVal = 1;
  float highest = 0, lowestLate = 1e9f;
  int frame = 0;
  Frames(3000, [&] {  // 60 s
    highest = std::max(highest, c.CurrentSpeed());
    if (++frame > 2500) lowestLate = std::min(lowestLate, c.CurrentSpeed());
  });
  EXPECT_LE(highest, 120.0f + 1e-3f);
  EXPECT_GT(lowestLate, 117.0f);
  EXPECT_GE(c.Gear(), 4);  // it went up through the gears on the way
  EXPECT_GT(world.GetPose(c.Body()).position.z, 1500.0f);
}

TEST_F(VehicleDrivingTest, AutomaticStopsUnderBrakeThenBacksUpThenComesBackToFirst) {
  VehicleModel& c = Spawn();
  Seconds(1);
  DrivingInputs::accelVal = 1;
  Frames(250, [] {});
  ASSERT_GT(c.ForwardSpeedKmh(), 40.0f);

  DrivingInputs::accelVal = 0;
  DrivingInputs::brakeVal = 1;
  int framesToStop = 0;
  Frames(500, [&] {
    if (framesToStop == 0 && c.InReverse()) framesToStop = 1;
  });
  // It stopped, the box went into reverse, and the brake pedal now drives it backwards.
  EXPECT_TRUE(c.InReverse());
  EXPECT_EQ(c.Gear(), -1);
  EXPECT_LT(c.ForwardSpeedKmh(), -10.0f);
  EXPECT_EQ(c.Controls().throttle, 1.0f);
  EXPECT_EQ(c.Controls().brake, 0.0f);

  // The accelerator brakes while reversing, and once stopped, first gear drives forward.
  DrivingInputs::brakeVal = 0;
  DrivingInputs::accelVal = 1;
  c.Update();
  EXPECT_EQ(c.Controls().brake, 1.0f);
  EXPECT_EQ(c.Controls().throttle, 0.0f);
  Seconds(8);
  EXPECT_FALSE(c.InReverse());
  EXPECT_GE(c.Gear(), 1);
  EXPECT_GT(c.ForwardSpeedKmh(), 10.0f);
}

TEST_F(VehicleDrivingTest, ManualBoxStopsUnderBrakeAndStays) {
  VehicleSettings s;
  s.gearbox = GearboxType::Manual;
  VehicleModel& c = Spawn(s);
  Seconds(1);
  DrivingInputs::accelVal = 1;
  Seconds(3);
  float moving = c.ForwardSpeedKmh();
  ASSERT_GT(moving, 20.0f);
  EXPECT_EQ(c.Gear(), 1);  // nobody shifted
  DrivingInputs::accelVal = 0;
  DrivingInputs::brakeVal = 1;
  Seconds(6);
  EXPECT_LT(std::fabs(c.ForwardSpeedKmh()), 0.5f);
  EXPECT_EQ(c.Gear(), 1);
}

TEST_F(VehicleDrivingTest, NegativeAcceleratorGivesNoThrottle) {
  VehicleModel& c = Spawn();
  Seconds(1);
  DrivingInputs::accelVal = -1;
  Seconds(3);
  EXPECT_EQ(c.Controls().throttle, 0.0f);
  EXPECT_LT(c.CurrentSpeed(), 0.5f);
}

TEST_F(VehicleDrivingTest, SteeringTurnsRightForPositiveTurnAndLessAtSpeed) {
  VehicleModel& c = Spawn();
  Seconds(1);
  DrivingInputs::accelVal = 1;
  DrivingInputs::turnVal = 1;
  Frames(5);
  float lowSpeedAngle = c.SteerAngle();
  Seconds(4);
  EXPECT_GT(world.GetPose(c.Body()).position.x, 1.0f);  // +x is right of the nose
  DrivingInputs::turnVal = 0;
  Seconds(6);
  DrivingInputs::turnVal = 1;
  Seconds(0.5f);
  EXPECT_GT(c.SteerAngle(), 0.0f);
  EXPECT_LT(c.SteerAngle(), lowSpeedAngle + 1e-3f);
  EXPECT_LT(c.SteerAngle(), c.Settings().maxSteerAngle * 0.8f);
}

TEST_F(VehicleDrivingTest, HardHitOnAWallDentsAndRepairRestores) {
  physics::ColliderDef wall;
  wall.shape = physics::ShapeType::Box;
  wall.size = {20, 3, 1};
  world.CreateStaticCollider({{0, 1.5f, 40}}, wall);
  VehicleModel& c = Spawn();
  Seconds(1);
  DrivingInputs::accelVal = 1;
  bool dented = false;
  Frames(400, [&] {
    for (const physics::ContactEvent& e : world.Contacts()) dented |= c.OnContact(e);
  });
  EXPECT_TRUE(dented);
  EXPECT_GT(c.Damage().Amount(), 0.0f);
  ASSERT_FALSE(c.Damage().Dents().empty());
  EXPECT_GT(c.Damage().Dents()[0].point.z, 1.0f);       // in the front
  EXPECT_LT(c.Damage().Dents()[0].direction.z, -0.5f);  // pushed backwards into the body
  c.RequestRepair();
  EXPECT_TRUE(c.RepairRequested());
  c.Update();
  EXPECT_FALSE(c.RepairRequested());
  EXPECT_EQ(c.Damage().Amount(), 0.0f);
  EXPECT_TRUE(c.Damage().Dents().empty());
}

}  // namespace
}  // namespace engine::vehicle
