// Every vehicle template of the real assets on a flat floor with real physics: it settles on its
// four wheels with the body clear of the ground, and at full lock it turns the circle its data
// sheet quotes, so the van really is the hardest to place and the coupe the quickest to answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/driving_inputs.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/support/headless_world.h"

namespace {

using engine::DrivingInputs;
using engine::Vec3;

vhtest::HeadlessWorld::Options GameOptions() {
  vhtest::HeadlessWorld::Options o;
  o.fps = 60;
  o.registerTypes = game::RegisterAllTypes;
  o.installSystems = game::InstallGameSystems;
  return o;
}

// Kerb-to-kerb turning circles from the vehicles' data sheets (tools/content/vehicle_sheet.py).
const std::map<std::string, float> kQuotedCircle = {
    {"Hatchback", 10.2f}, {"Saloon", 11.4f}, {"SUV", 11.6f}, {"Van", 12.9f}, {"Coupe", 11.0f}};

struct Fleet {
  vhtest::HeadlessWorld w{GameOptions()};
  engine::VehicleController* car = nullptr;

  explicit Fleet(int n) {
    DrivingInputs::accelVal = DrivingInputs::brakeVal = DrivingInputs::handBrakeVal = 0;
    DrivingInputs::turnVal = 0;
    engine::GameObject* floor = w.engine().CreateGameObject("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
    engine::GameObject* go = w.Spawn("Templates/PlayerObj/" + std::to_string(n));
    if (go) car = go->GetComponent<engine::VehicleController>();
  }
  ~Fleet() {
    DrivingInputs::accelVal = DrivingInputs::brakeVal = DrivingInputs::handBrakeVal = 0;
    DrivingInputs::turnVal = 0;
  }
  engine::Transform* body() { return car->transform(); }
  float Heading() {
    Vec3 f = body()->forward();
    return std::atan2(f.x, f.z) * engine::kRad2Deg;
  }
  /// Holds a walking pace for a frame.
  void Crawl(float kmh) {
    DrivingInputs::accelVal = car->CurrentSpeed() < kmh ? 1.0f : 0.0f;
    w.StepFrames(1);
  }
};

int VehicleCount() {
  vhtest::HeadlessWorld w(GameOptions());
  int n = 0;
  while (w.engine().resources().TryLoad("Templates/PlayerObj/" + std::to_string(n),
                                        typeid(engine::Template), nullptr))
    ++n;
  return n;
}

TEST(VehicleFleet, EachSettlesOnFourWheelsWithTheBodyClearOfTheGround) {
  const int count = VehicleCount();
  ASSERT_GT(count, 0);
  for (int n = 0; n < count; ++n) {
    SCOPED_TRACE("vehicle " + std::to_string(n));
    Fleet f(n);
    ASSERT_NE(f.car, nullptr);
    f.w.StepSeconds(2);
    ASSERT_NE(f.car->model(), nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(f.car->model()->WheelGrounded(i)) << "wheel " << i;
    EXPECT_LT(f.car->CurrentSpeed(), 0.5f);
    EXPECT_GT(f.body()->up().y, 0.999f);
    // The lowest solid box of the body stays above the floor: no scraping on a flat road.
    float lowest = 1e9f;
    std::vector<engine::BoxCollider*> boxes;
    f.car->gameObject()->GetComponentsInChildren<engine::BoxCollider>(boxes);
    for (engine::BoxCollider* b : boxes)
      if (!b->isTrigger)
        lowest = std::min(lowest, f.body()->position().y + b->center.y - b->size.y / 2);
    EXPECT_GT(lowest, 0.08f);
    EXPECT_LT(lowest, 0.35f);
    // The wheels drawn where the physics has them: on the floor.
    for (const auto& wheel : f.car->wheelModels) {
      ASSERT_NE(wheel.get(), nullptr);
      float r = f.car->settings.wheels[0].radius;
      EXPECT_NEAR(wheel->position().y, r, 0.05f);
    }
    EXPECT_TRUE(f.w.HasNoErrors());
  }
}

TEST(VehicleFleet, FullLockTurnsTheQuotedCircle) {
  const int count = VehicleCount();
  std::map<std::string, float> measured;
  for (int n = 0; n < count; ++n) {
    SCOPED_TRACE("vehicle " + std::to_string(n));
    Fleet f(n);
    ASSERT_NE(f.car, nullptr);
    const std::string name = f.car->gameObject()->name;
    ASSERT_TRUE(kQuotedCircle.count(name)) << name << " has no quoted circle here";
    f.w.StepSeconds(1);
    DrivingInputs::turnVal = 1;
    // Once round at walking pace, following the outer front wheel (the kerb side: wheel 0, the
    // left one, on a right-hand turn).
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    float turned = 0, last = f.Heading();
    for (int frame = 0; frame < 60 * 60 && turned < 400; ++frame) {
      f.Crawl(5);
      float h = f.Heading(), d = h - last;
      if (d > 180) d -= 360;
      if (d < -180) d += 360;
      turned += d;
      last = h;
      if (turned > 30) {  // past the start, where the wheels are still turning in
        Vec3 p = f.car->wheelModels[0]->position();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
      }
    }
    ASSERT_GE(turned, 400.0f) << "did not come round in a minute";
    const float tyre = 0.2f;
    measured[name] = (maxX - minX + maxZ - minZ) / 2 + tyre;
    EXPECT_NEAR(measured[name], kQuotedCircle.at(name), 0.08f * kQuotedCircle.at(name));
  }
  // The van needs the most room of all.
  for (const auto& [name, circle] : measured) {
    if (name != "Van") {
      EXPECT_LT(circle, measured["Van"]) << name;
    }
  }
}

TEST(VehicleFleet, TheCoupeAnswersTheWheelQuickest) {
  // The same short flick of the wheel at town speed: how far has each car turned a quarter of a
  // second later?
  std::map<std::string, float> yaw;
  for (int n = 0; n < VehicleCount(); ++n) {
    Fleet f(n);
    ASSERT_NE(f.car, nullptr);
    f.w.StepSeconds(1);
    for (int i = 0; i < 60 * 20 && f.car->CurrentSpeed() < 40; ++i) f.Crawl(41);
    ASSERT_GE(f.car->CurrentSpeed(), 39.0f) << f.car->gameObject()->name;
    const float start = f.Heading();
    DrivingInputs::turnVal = 1;
    for (int i = 0; i < 15; ++i) f.Crawl(40);
    yaw[f.car->gameObject()->name] = std::fabs(f.Heading() - start);
  }
  for (const auto& [name, turned] : yaw) {
    if (name != "Coupe") {
      EXPECT_LT(turned, yaw["Coupe"]) << name;
    }
  }
}

}  // namespace
