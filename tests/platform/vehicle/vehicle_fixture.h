#pragma once
// A flat test track: one long static slab, a car on it, and frames that read the shared inputs
// then run one fixed step, as the engine would at 50 frames per second.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/driving_inputs.h"
#include "platform/physics/world.h"
#include "platform/vehicle/vehicle_model.h"

namespace engine::vehicle::testing {

class TrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DrivingInputs::accelVal = DrivingInputs::brakeVal = 0;
    DrivingInputs::handBrakeVal = DrivingInputs::turnVal = 0;
    physics::ColliderDef slab;
    slab.shape = physics::ShapeType::Box;
    slab.size = {600, 1, 6000};
    world.CreateStaticCollider({{0, -0.5f, 2900}}, slab);
  }
  void TearDown() override {
    car.reset();
    DrivingInputs::accelVal = DrivingInputs::brakeVal = 0;
    DrivingInputs::handBrakeVal = DrivingInputs::turnVal = 0;
  }

  VehicleModel& Spawn(const VehicleSettings& s = {}, physics::Pose pose = {{0, 0.3f, 0}}) {
    car = std::make_unique<VehicleModel>(world, s, pose);
    return *car;
  }

  /// Frames of 0.02 s; `each` runs after every frame's step.
  template <typename F>
  void Frames(int n, F each) {
    for (int i = 0; i < n; ++i) {
      car->Update();
      world.Step(0.02f);
      each();
    }
  }
  void Frames(int n) {
    Frames(n, [] {});
  }
  void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }

  physics::World world;
  std::unique_ptr<VehicleModel> car;
};

}  // namespace engine::vehicle::testing
