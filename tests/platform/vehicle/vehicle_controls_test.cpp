/*
 * Checks the rules that turn raw driving inputs into car controls, along with the drag, top speed
 * and sports mode rules, without building a car. The mapping takes a sample, the gearbox type and
 * whether reverse is engaged, and returns the controls. Sports mode works on a settings object and
 * a small state object together, and its firstUse flag decides whether switching off has anything
 * to undo.
 */
#include "platform/vehicle/vehicle_controls.h"

#include <gtest/gtest.h>

#include "platform/engine/driving_inputs.h"

namespace engine::vehicle {
namespace {

TEST(VehicleControlsTest, MappingOfTheSharedInputs) {
  using G = GearboxType;
  struct Case {
    const char* name;
    DrivingSample in;
    G box;
    bool reverse;
    VehicleControls out;
  };
  // The two aggregates order their values differently. A sample is accelerator, brake, handbrake,
  // turn, while the controls are throttle, brake, steering, handbrake. So {0.7, 1, 0, -0.4}
  // becomes {0.7, 1, -0.4, 0} with nothing changed but the order. The pedals swap only with an
  // automatic box in reverse.
  const Case cases[] = {
      {"manual straight through", {0.7f, 1, 0, -0.4f}, G::Manual, false, {0.7f, 1, -0.4f, 0}},
      {"manual ignores reverse", {0.7f, 0, 1, 0}, G::Manual, true, {0.7f, 0, 0, 1}},
      {"semi straight through", {1, 0, 0, 0.3f}, G::SemiAutomatic, true, {1, 0, 0.3f, 0}},
      {"automatic forward", {0.5f, 1, 0, 0}, G::Automatic, false, {0.5f, 1, 0, 0}},
      {"automatic reverse swaps pedals",
       {0.5f, 1, 1, 0.2f},
       G::Automatic,
       true,
       {1, 0.5f, 0.2f, 1}},
      {"negative accelerator", {-1, 0, 0, 0}, G::Automatic, false, {0, 0, 0, 0}},
      {"negative accelerator in reverse", {-1, 0, 0, 0}, G::Automatic, true, {0, 0, 0, 0}},
      {"steering past one is clamped", {0, 0, 0, -1.2f}, G::Manual, false, {0, 0, -1, 0}},
      {"steering past one the other way", {0, 0, 0, 1.05f}, G::Automatic, true, {0, 0, 1, 0}},
      {"pedals above one are clamped", {3, 2, 5, 0}, G::Manual, false, {1, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapDrivingInputs(c.in, c.box, c.reverse), c.out) << c.name;
  }
}

TEST(VehicleControlsTest, SharedSampleReadsTheFourStatics) {
  DrivingInputs::accelVal = 0.25f;
  DrivingInputs::brakeVal = 1;
  DrivingInputs::handBrakeVal = 0;
  DrivingInputs::turnVal = -0.5f;
  DrivingSample s = DrivingSample::Shared();
  EXPECT_EQ(s.accel, 0.25f);
  EXPECT_EQ(s.brake, 1.0f);
  EXPECT_EQ(s.handBrake, 0.0f);
  EXPECT_EQ(s.turn, -0.5f);
  // The statics outlive this test, so they go back to zero for whatever runs next. The handbrake
  // was already set to 0 above.
  DrivingInputs::accelVal = DrivingInputs::brakeVal = DrivingInputs::turnVal = 0;
}

// Drag depends on whether there is throttle, not on how much: 0.01 and 1 both give the low value,
// and zero gives 0.2.
TEST(VehicleControlsTest, DragRuleAndNotControllableValues) {
  EXPECT_EQ(DragForThrottle(0.01f), 0.01f);
  EXPECT_EQ(DragForThrottle(1), 0.01f);
  EXPECT_EQ(DragForThrottle(0), 0.2f);
  EXPECT_EQ(kNotControllable, (VehicleControls{0, 0, 0, 1}));
}

TEST(VehicleControlsTest, TopSpeedClamps) {
  // Each pair is an input and its expected result. The limits 10 and 400 come back unchanged.
  const float cases[][2] = {{-5, 10},   {5, 10},    {10, 10},   {35, 35},
                            {400, 400}, {401, 400}, {1e6f, 400}};
  for (auto [in, out] : cases) EXPECT_EQ(ClampTopSpeed(in), out) << in;
}

// The values sports mode touches, side by side.
auto Tuned(const VehicleSettings& s) {
  // make_tuple copies the values, so a tuple taken earlier is unaffected by later changes to the
  // settings. The std::get indices used below follow this order.
  return std::make_tuple(s.shiftDelay, s.shiftThreshold, s.upshiftRpm, s.topSpeed, s.maxTorque,
                         s.maxTorqueRpm, s.minEngineRpm);
}

TEST(SportsModeTest, OnAddsTheChangesAndOffTakesThemBack) {
  VehicleSettings s;
  const auto before = Tuned(s);
  SportsModeState st;
  ApplySportsMode(s, st, true);
  EXPECT_TRUE(st.effects);
  EXPECT_TRUE(st.firstUse);
  // Shift delay and threshold are replaced by fixed values, while the other five are raised by an
  // amount.
  EXPECT_EQ(Tuned(s), std::make_tuple(0.1f, 0.5f, std::get<2>(before) + 2500,
                                      std::get<3>(before) + 25, std::get<4>(before) + 120,
                                      std::get<5>(before) + 1500, std::get<6>(before) + 300));
  ApplySportsMode(s, st, false);
  EXPECT_FALSE(st.effects);
  EXPECT_TRUE(st.firstUse);  // the flag stays set
  EXPECT_EQ(Tuned(s), before);
}

TEST(SportsModeTest, OffBeforeEverOnChangesOnlyTheEffects) {
  VehicleSettings s;
  s.shiftDelay = 0.35f;  // even values off sports mode's normal ones stay
  s.shiftThreshold = 0.7f;
  const auto before = Tuned(s);
  SportsModeState st;
  // Effects start out on so that switching off has something visible to change, while firstUse is
  // left false.
  st.effects = true;
  ApplySportsMode(s, st, false);
  EXPECT_FALSE(st.effects);
  EXPECT_FALSE(st.firstUse);
  EXPECT_EQ(Tuned(s), before);
}

// The starting delay of 0.35 is not remembered: on sets 0.1 and off sets 0.2, whatever was there
// before.
TEST(SportsModeTest, OffAfterOnSetsTheNormalShiftValues) {
  VehicleSettings s;
  s.shiftDelay = 0.35f;
  SportsModeState st;
  ApplySportsMode(s, st, true);
  ApplySportsMode(s, st, false);
  EXPECT_EQ(s.shiftDelay, 0.2f);
  EXPECT_EQ(s.shiftThreshold, 0.6f);
  // A second off still undoes, as the flag is still set.
  float top = s.topSpeed;
  ApplySportsMode(s, st, false);
  EXPECT_EQ(s.topSpeed, top - 25);
}

}  // namespace
}  // namespace engine::vehicle
