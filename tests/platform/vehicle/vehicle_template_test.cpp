// A vehicle and a camera built from data files, as the game's templates build them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/driving_inputs.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/resources.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_registry.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

namespace engine {
namespace {

// The values are picked so the tests can tell sources apart: the Rigidbody's mass is 900 and the
// vehicle's is 1100, and the ratios differ from a single default. No maxTorque is given, so that
// setting must keep its built-in value. Wheels 0 and 1 steer; wheels 2 and 3 drive and take the
// handbrake.
constexpr const char* kCar = R"({
  "root": {
    "name": "Car", "tag": "Player",
    "components": [
      { "type": "Rigidbody", "mass": 900 },
      { "type": "BoxCollider", "size": [1.6, 0.7, 3.8], "center": [0, 0.7, 0] },
      { "type": "VehicleController", "canControl": true, "settings": {
          "mass": 1100, "topSpeed": 72, "gearbox": "Manual", "gearRatios": [3.1, 2.0, 1.4],
          "wheels": [
            { "position": [-0.75, 0.5, 1.2], "radius": 0.32, "steered": true },
            { "position": [0.75, 0.5, 1.2], "radius": 0.32, "steered": true },
            { "position": [-0.75, 0.5, -1.2], "radius": 0.32, "driven": true, "handbrake": true },
            { "position": [0.75, 0.5, -1.2], "radius": 0.32, "driven": true, "handbrake": true }
          ] } }
    ]
  }
})";

// Only far chase and cockpit are on, so the cycle has two stops. The plain chase view is off,
// which forces the camera to start on another one.
constexpr const char* kCamera = R"({
  "root": {
    "name": "VehicleCamera",
    "components": [
      { "type": "VehicleCamera", "settings": {
          "chaseView": false, "farChaseView": true, "topDownView": false, "cockpitView": true,
          "orbitView": false, "farChaseDistance": 14 } }
    ]
  }
})";

// The box is 1 high and centred at y = -0.5, so its top lies at y = 0, the height the car's spawn
// point is measured from.
constexpr const char* kGround = R"({
  "root": { "name": "Ground", "position": [0, -0.5, 0],
            "components": [ { "type": "BoxCollider", "size": [200, 1, 2000] } ] }
})";

class VehicleTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests of this file side by side.
    dir = std::filesystem::temp_directory_path() /
          ("vh-vehicle-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // An output file stream does not create missing folders, so this must come before the three
    // writes.
    std::filesystem::create_directories(dir / "Resources" / "Templates");
    Write("Car", kCar);
    Write("Camera", kCamera);
    Write("Ground", kGround);
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    RegisterVehicleTypes();
    EngineConfig c;
    c.assetsDir = dir.string();
    c.dataDir = (dir / "data").string();
    c.seed = 1;
    eng = std::make_unique<Engine>(c);
    // These inputs are static and outlive an engine, so they are zeroed here to start the car with
    // no throttle or brake.
    DrivingInputs::accelVal = DrivingInputs::brakeVal = 0;
  }
  void TearDown() override {
    // The engine goes first because its assets and data folders lie inside the directory removed
    // next.
    eng.reset();
    std::filesystem::remove_all(dir);
    DrivingInputs::accelVal = 0;
  }
  void Write(const std::string& name, const char* text) {
    // The unnamed stream is flushed and closed at the end of the statement, so the file is
    // complete when a template is loaded from it.
    std::ofstream(dir / "Resources" / "Templates" / (name + ".json")) << text;
  }
  GameObject* Spawn(const std::string& name, Vec3 at = {}) {
    auto tpl = eng->resources().Load<Template>("Templates/" + name);
    // An ASSERT needs a void function, so a failed load is recorded here and returned as null.
    EXPECT_TRUE(tpl) << name;
    return tpl ? Instantiate(tpl, at, Quat::Identity()) : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng->Tick(0.02);
  }

  std::filesystem::path dir;
  std::unique_ptr<Engine> eng;
};

TEST_F(VehicleTemplateTest, TemplateDataTunesTheCar) {
  Spawn("Ground");
  GameObject* car = Spawn("Car", {0, 0.3f, 0});
  ASSERT_TRUE(car);
  auto* vc = car->GetComponent<VehicleController>();
  ASSERT_TRUE(vc);
  EXPECT_EQ(vc->settings.gearbox, vehicle::GearboxType::Manual);
  ASSERT_EQ(vc->settings.gearRatios.size(), 3u);
  EXPECT_FLOAT_EQ(vc->settings.wheels[0].radius, 0.32f);
  EXPECT_TRUE(vc->settings.wheels[3].handbrake);
  EXPECT_FLOAT_EQ(vc->settings.maxTorque, vehicle::VehicleSettings{}.maxTorque);  // default kept
  // 50 ticks of 0.02 s make one second. The settings above are checked before any tick, the model
  // and the body's mass after.
  Frames(50);
  ASSERT_TRUE(vc->model());
  EXPECT_FLOAT_EQ(
      eng->GetSystem<PhysicsSystem>()->world().GetMass(car->GetComponent<Rigidbody>()->bodyId()),
      1100.0f);  // the vehicle's mass wins over the body's
  DrivingInputs::accelVal = 1;
  float highest = 0;
  // 1000 ticks are 20 s at full throttle. The speed is sampled after each one, so a brief
  // overshoot of the limit counts too.
  for (int i = 0; i < 1000; ++i) {
    Frames(1);
    highest = std::max(highest, vc->CurrentSpeed());
  }
  EXPECT_LE(highest, 72.0f + 1e-3f);
  EXPECT_EQ(vc->model()->Gear(), 1);  // a manual box nobody shifted
}

TEST_F(VehicleTemplateTest, CameraTemplateEnablesItsViews) {
  GameObject* cam = Spawn("Camera");
  ASSERT_TRUE(cam);
  auto* vcam = cam->GetComponent<VehicleCamera>();
  ASSERT_TRUE(vcam);
  Frames(1);
  using M = vehicle::CameraMode;
  EXPECT_EQ(vcam->mode(), M::FarChase);
  vcam->NextView();
  EXPECT_EQ(vcam->mode(), M::Cockpit);
  vcam->NextView();
  // The second step wraps round to the first enabled view, passing over the ones switched off.
  EXPECT_EQ(vcam->mode(), M::FarChase);
  EXPECT_FLOAT_EQ(vcam->rig().Settings().farChaseDistance, 14.0f);
}

}  // namespace
}  // namespace engine
