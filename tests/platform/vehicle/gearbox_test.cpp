#include "platform/vehicle/gearbox.h"

#include <gtest/gtest.h>

namespace engine::vehicle {
namespace {

VehicleSettings Box(GearboxType type) {
  VehicleSettings s;
  s.gearbox = type;
  s.gearRatios = {3, 2, 1.5f};
  s.upshiftRpm = 5000;
  s.shiftThreshold = 0.6f;
  s.shiftDelay = 0.2f;
  return s;
}

// Runs the box for `steps` steps of 0.02 s with the same input.
void RunBox(Gearbox& g, const VehicleSettings& s, GearboxInput in, int steps) {
  for (int i = 0; i < steps; ++i) g.Update(s, in, 0.02f);
}

TEST(GearboxTest, AutomaticShiftsUpAtTheUpshiftSpeedAfterTheDelay) {
  VehicleSettings s = Box(GearboxType::Automatic);
  Gearbox g;
  GearboxInput in{1700, 60, 1, 0};  // 1700 * 3 = 5100 rpm in first
  g.Update(s, in, 0.02f);
  EXPECT_TRUE(g.Shifting());
  EXPECT_EQ(g.Ratio(s), 0.0f);  // no drive during the shift
  RunBox(g, s, in, 9);
  EXPECT_TRUE(g.Shifting());
  RunBox(g, s, in, 1);
  EXPECT_EQ(g.Gear(), 2);
  EXPECT_EQ(g.Ratio(s), 2.0f);
}

TEST(GearboxTest, AutomaticShiftsDownOnlyBelowTheThreshold) {
  VehicleSettings s = Box(GearboxType::Automatic);
  Gearbox g;
  RunBox(g, s, {1700, 60, 1, 0}, 20);
  ASSERT_EQ(g.Gear(), 2);
  // In first it would turn 1100 * 3 = 3300 >= 0.6 * 5000: stays in second.
  RunBox(g, s, {1100, 40, 0, 0}, 20);
  EXPECT_EQ(g.Gear(), 2);
  // 900 * 3 = 2700 < 3000: down to first.
  RunBox(g, s, {900, 30, 0, 0}, 20);
  EXPECT_EQ(g.Gear(), 1);
}

TEST(GearboxTest, AutomaticChangesDirectionOnlyWhenAboutStopped) {
  VehicleSettings s = Box(GearboxType::Automatic);
  Gearbox g;
  EXPECT_FALSE(g.Update(s, {0, 10, 0, 1}, 0.02f));  // still rolling: just brakes
  EXPECT_EQ(g.Gear(), 1);
  EXPECT_FALSE(g.Update(s, {0, 0.5f, 1, 1}, 0.02f));  // both pedals: stays
  EXPECT_EQ(g.Gear(), 1);
  EXPECT_TRUE(g.Update(s, {0, 0.5f, 0, 1}, 0.02f));
  EXPECT_EQ(g.Gear(), -1);
  EXPECT_LT(g.Ratio(s), 0.0f);
  // Reverse never shifts up, however fast the engine turns.
  EXPECT_FALSE(g.Update(s, {5000, -30, 1, 0}, 0.02f));
  EXPECT_EQ(g.Gear(), -1);
  EXPECT_TRUE(g.Update(s, {0, -1.0f, 0, 1}, 0.02f));
  EXPECT_EQ(g.Gear(), 1);
}

TEST(GearboxTest, ManualShiftsOnlyWhenTold) {
  VehicleSettings s = Box(GearboxType::Manual);
  Gearbox g;
  RunBox(g, s, {3000, 100, 1, 0}, 50);
  EXPECT_EQ(g.Gear(), 1);
  RunBox(g, s, {0, 0, 0, 1}, 50);
  EXPECT_EQ(g.Gear(), 1);  // no automatic reverse
  g.ShiftUp(s);
  g.ShiftUp(s);  // a second press during the shift aims one higher
  RunBox(g, s, {}, 11);
  EXPECT_EQ(g.Gear(), 3);
  g.ShiftUp(s);
  RunBox(g, s, {}, 11);
  EXPECT_EQ(g.Gear(), 3);  // top gear
  for (int i = 0; i < 6; ++i) {
    g.ShiftDown(s);
    RunBox(g, s, {}, 11);
  }
  EXPECT_EQ(g.Gear(), -1);  // through neutral into reverse, and no lower
}

TEST(GearboxTest, SemiAutomaticShiftsForwardGearsButNeverReversesByItself) {
  VehicleSettings s = Box(GearboxType::SemiAutomatic);
  Gearbox g;
  RunBox(g, s, {1700, 60, 1, 0}, 20);
  EXPECT_EQ(g.Gear(), 2);
  RunBox(g, s, {0, 0, 0, 1}, 50);
  EXPECT_EQ(g.Gear(), 1);
}

TEST(GearboxTest, ZeroDelayShiftsAtOnceAndLostGearsAreClamped) {
  VehicleSettings s = Box(GearboxType::Automatic);
  s.shiftDelay = 0;
  Gearbox g;
  g.Update(s, {1700, 60, 1, 0}, 0.02f);
  EXPECT_EQ(g.Gear(), 2);
  EXPECT_FALSE(g.Shifting());
  s.gearRatios = {3};
  g.Update(s, {100, 5, 0, 0}, 0.02f);
  EXPECT_EQ(g.Gear(), 1);
}

}  // namespace
}  // namespace engine::vehicle
