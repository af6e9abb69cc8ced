// Every vehicle template of the real assets on a flat floor with real physics: it settles on its
// four wheels with the body clear of the ground, and at full lock it turns the circle its data
// sheet quotes, so the van really is the hardest to place and the coupe the quickest to answer.
// Its drawn wheels are the ones the physics turns and spins, and its lamps follow the switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "platform/engine/driving_inputs.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/physics/collider.h"
#include "platform/render/scene/light.h"
#include "platform/render/scene/mesh_asset.h"
#include "platform/render/scene/mesh_renderer.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/support/game_options.h"
#include "tests/support/headless_world.h"

namespace {

using engine::DrivingInputs;
using engine::Vec3;

using vhtest::GameOptions;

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

/// The mesh an object draws, "" when none.
std::string MeshOf(const engine::GameObject* go) {
  auto* r = go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
  return r && r->mesh ? r->mesh->path : "";
}

/// Degrees the wheel's axle is turned about the body's up axis, positive to the right.
float SteerOf(engine::Transform* body, engine::Transform* wheel) {
  Vec3 axle = wheel->right();
  return std::atan2(-Dot(axle, body->forward()), Dot(axle, body->right())) * engine::kRad2Deg;
}

/// The wheel's roll about its axle seen against the body, degrees.
float RollOf(engine::Transform* body, engine::Transform* wheel) {
  Vec3 up = wheel->up();
  return std::atan2(Dot(up, body->forward()), Dot(up, body->up())) * engine::kRad2Deg;
}

TEST(VehicleFleet, TheDrawnWheelsSteerAndRollWithTheCar) {
  for (int n = 0; n < VehicleCount(); ++n) {
    SCOPED_TRACE("vehicle " + std::to_string(n));
    Fleet f(n);
    ASSERT_NE(f.car, nullptr);
    const std::string name = f.car->gameObject()->name;
    ASSERT_EQ(f.car->wheelModels.size(), 4u);
    for (const auto& wheel : f.car->wheelModels) {
      ASSERT_NE(wheel.get(), nullptr);
      // The model's wheel, not a stand-in shape, and the size of the physics wheel.
      EXPECT_EQ(MeshOf(wheel->gameObject()), "Models/" + name + "#Wheel");
      auto* r = wheel->gameObject()->GetComponent<engine::MeshRenderer>();
      EXPECT_NEAR(r->mesh->bounds.max.y, f.car->settings.wheels[0].radius, 0.02f);
    }
    f.w.StepSeconds(1);
    // Full right lock at a standstill: the front wheels point right, the rear ones ahead.
    DrivingInputs::turnVal = 1;
    f.w.StepSeconds(0.5);
    const float lock = f.car->settings.maxSteerAngle;
    for (int i = 0; i < 4; ++i) {
      const float steer = SteerOf(f.body(), f.car->wheelModels[i].get());
      if (f.car->settings.wheels[i].steered)
        EXPECT_NEAR(steer, lock, 0.2f * lock) << "wheel " << i;
      else
        EXPECT_NEAR(steer, 0.0f, 0.5f) << "wheel " << i;
    }
    DrivingInputs::turnVal = -1;
    f.w.StepSeconds(1);
    EXPECT_LT(SteerOf(f.body(), f.car->wheelModels[0].get()), -0.8f * lock);
    DrivingInputs::turnVal = 0;
    f.w.StepSeconds(0.5);
    // Rolling ahead, each wheel turns forwards over the top by the distance over its radius.
    float rolled[4] = {}, last[4];
    for (int i = 0; i < 4; ++i) last[i] = RollOf(f.body(), f.car->wheelModels[i].get());
    const Vec3 from = f.body()->position();
    for (int frame = 0; frame < 90; ++frame) {
      f.Crawl(8);
      for (int i = 0; i < 4; ++i) {
        float now = RollOf(f.body(), f.car->wheelModels[i].get()), d = now - last[i];
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        rolled[i] += d;
        last[i] = now;
      }
    }
    const float metres = (f.body()->position() - from).Length();
    ASSERT_GT(metres, 1.0f);
    const float expected = metres / f.car->settings.wheels[0].radius * engine::kRad2Deg;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(rolled[i], expected, 0.2f * expected) << "wheel " << i;
  }
}

TEST(VehicleFleet, LampsFollowTheSwitchTheBrakeAndReverse) {
  for (int n = 0; n < VehicleCount(); ++n) {
    SCOPED_TRACE("vehicle " + std::to_string(n));
    Fleet f(n);
    ASSERT_NE(f.car, nullptr);
    const std::string name = f.car->gameObject()->name;
    engine::GameObject* head = f.car->headLights.get();
    engine::GameObject* brake = f.car->brakeLights.get();
    engine::GameObject* reverse = f.car->reverseLights.get();
    ASSERT_TRUE(head && brake && reverse);
    // Each group draws its own glowing node of the model.
    EXPECT_EQ(MeshOf(head), "Models/" + name + "#HeadLights");
    EXPECT_EQ(MeshOf(brake), "Models/" + name + "#BrakeLights");
    EXPECT_EQ(MeshOf(reverse), "Models/" + name + "#ReverseLights");
    // The headlamp is a spot at the nose that lights the road ahead: its beam meets the ground
    // in front of the car, well inside its reach.
    auto* lamp = head->GetComponent<engine::Light>();
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->type, engine::LightType::Spot);
    f.w.StepSeconds(1);
    engine::Transform* t = head->transform();
    EXPECT_GT(f.body()->InverseTransformPoint(t->position()).z,
              f.car->settings.chassisSize.z / 2 - 0.3f);
    const Vec3 beam = t->forward();
    EXPECT_GT(Dot(beam, f.body()->forward()), 0.95f);
    ASSERT_LT(beam.y, 0.0f);
    const float reach = t->position().y / -beam.y;
    EXPECT_LT(reach, lamp->range);

    EXPECT_FALSE(head->activeSelf());
    f.car->SetHeadLights(true);
    f.w.StepFrames(1);
    EXPECT_TRUE(head->activeSelf());
    f.car->SetHeadLights(false);
    f.w.StepFrames(1);
    EXPECT_FALSE(head->activeSelf());

    // Braking while rolling ahead lights the brake lights; held on at a standstill the pedal
    // puts the gearbox in reverse and backs the car away, the reversing lights on and the brake
    // lights off (the pedal is the throttle now); the accelerator then brakes the reversing car.
    for (int i = 0; i < 60 && f.car->CurrentSpeed() < 6; ++i) f.Crawl(8);
    DrivingInputs::accelVal = 0;
    EXPECT_FALSE(brake->activeSelf());
    DrivingInputs::brakeVal = 1;
    f.w.StepFrames(2);
    EXPECT_TRUE(brake->activeSelf());
    EXPECT_FALSE(reverse->activeSelf());
    const Vec3 from = f.body()->position();
    ASSERT_TRUE(f.w.StepUntil([&] { return f.car->model()->InReverse(); }, 5));
    f.w.StepSeconds(1);
    EXPECT_TRUE(reverse->activeSelf());
    EXPECT_FALSE(brake->activeSelf());
    EXPECT_LT(Dot(f.body()->position() - from, f.body()->forward()), -0.1f);
    DrivingInputs::brakeVal = 0;
    DrivingInputs::accelVal = 1;
    f.w.StepFrames(2);
    EXPECT_TRUE(brake->activeSelf());
    ASSERT_TRUE(f.w.StepUntil([&] { return !f.car->model()->InReverse(); }, 5));
    f.w.StepFrames(1);
    EXPECT_FALSE(reverse->activeSelf());
    EXPECT_TRUE(f.w.HasNoErrors());
  }
}

}  // namespace
