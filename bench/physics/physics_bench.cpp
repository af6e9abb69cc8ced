// A parking lot of 300 static boxes and 40 triggers with cars driving circles in it for 60 s of
// game time: our world (vehicle update, step, contact collection and dispatch) against a bare
// Bullet world with the same bodies and a bare raycast vehicle, stepped the same way.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include <filesystem>

#include "platform/engine/driving_inputs.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/world.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_model.h"

namespace {

using namespace engine;

// The per_step counters divide by this number, so changing it alters how long the cars drive but
// not the unit of the results.
constexpr int kSteps = 3000;  // 60 s at 0.02 s
constexpr float kDt = 0.02f;

// Box i of the lot: rows of parked-car-sized boxes, leaving lanes to drive in.
Vec3 BoxAt(int i) {
  // Twenty columns 6 apart and fifteen rows 8 apart: box 25 is at x = -30, z = -52. The height
  // 0.75 is half of the box's 1.5, so it rests on the ground at y = 0.
  return {-60.0f + (i % 20) * 6.0f, 0.75f, -60.0f + (i / 20) * 8.0f};
}
Vec3 TriggerAt(int i) {
  // Eight columns and five rows. The rows fall midway between rows of boxes: z = -56 lies between
  // -60 and -52.
  return {-57.0f + (i % 8) * 15.0f, 1.0f, -56.0f + (i / 8) * 24.0f};
}
Vec3 CarAt(int i) {
  // Ten cars to a row, each at an x midway between two columns of boxes. The first row starts at z
  // = -64, in front of the boxes, and later rows between them: car 12 is at x = -33, z = -56. Car
  // 10 starts at the place of trigger 0, so a run with more than ten cars begins with an overlap.
  return {-57.0f + (i % 10) * 12.0f, 0.3f, -64.0f + (i / 10) * 8.0f};
}

// Sizes here are full extents: the ground is 1 thick and centred at -0.5, which puts its top at y
// = 0. BareLot and BM_EngineFrames repeat these figures, and the three only compare while they
// agree.
void BuildLot(physics::World& w) {
  physics::ColliderDef ground;
  ground.size = {400, 1, 400};
  w.CreateStaticCollider({{0, -0.5f, 0}}, ground);
  physics::ColliderDef box;
  box.size = {1.8f, 1.5f, 4.2f};
  for (int i = 0; i < 300; ++i) w.CreateStaticCollider({BoxAt(i)}, box);
  physics::ColliderDef zone;
  zone.size = {3, 2, 5};
  zone.isTrigger = true;
  for (int i = 0; i < 40; ++i) w.CreateStaticCollider({TriggerAt(i)}, zone);
}

// Sets static inputs that every car shares, so the whole fleet steers alike. The throttle is
// constant, while the steering swings between -0.6 and 0.6 with a period of about 628 steps, or
// 12.6 s; it first peaks near step 157.
void Drive(int step) {
  DrivingInputs::accelVal = 0.7f;
  DrivingInputs::turnVal = 0.6f * std::sin(step * 0.01f);
}

void BM_OurWorld(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  vehicle::VehicleSettings settings;
  settings.topSpeed = 50;
  std::size_t events = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration drives a new world from the same starting positions, and building it stays
    // off the clock.
    auto world = std::make_unique<physics::World>();
    BuildLot(*world);
    std::vector<std::unique_ptr<vehicle::VehicleModel>> fleet;
    for (int i = 0; i < cars; ++i) {
      fleet.push_back(
          std::make_unique<vehicle::VehicleModel>(*world, settings, physics::Pose{CarAt(i)}));
    }
    state.ResumeTiming();
    for (int step = 0; step < kSteps; ++step) {
      Drive(step);
      // The cars update before the step so that this step's inputs act in it, and the contacts are
      // read after it, once the step has produced them.
      for (auto& car : fleet) car->Update();
      world->Step(kDt);
      for (const physics::ContactEvent& e : world->Contacts()) {
        ++events;
        // Every event is offered to every car, so this part grows with events times cars.
        for (auto& car : fleet) car->OnContact(e);
      }
    }
    benchmark::DoNotOptimize(events);
    state.PauseTiming();
    // The models were built on a reference to this world, so they have to go before it does.
    fleet.clear();
    world.reset();
    state.ResumeTiming();
  }
  // Seconds for one step of the whole fleet: an iteration that takes 0.3 s gives 0.3 / 3000, or
  // 100 us.
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(kSteps) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["events"] = static_cast<double>(events) / static_cast<double>(state.iterations());
}

// The same lot in Bullet with nothing of ours: static objects, no-response triggers, and
// Bullet's own raycast vehicle with its default ray caster, throttle and steering set directly.
struct BareLot {
  // The order of these members matters: the dispatcher takes a pointer to the config, and the
  // world takes pointers to the four members above it. Members are destroyed in reverse, so the
  // world goes before the parts it uses.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Bullet boxes take half extents, so these are half the sizes in BuildLot: 200 here is 400
  // there. Bullet does not own shapes, so one shape serves all objects of its kind and has to
  // outlive them.
  btBoxShape groundShape{btVector3(200, 0.5f, 200)};
  btBoxShape boxShape{btVector3(0.9f, 0.75f, 2.1f)};
  btBoxShape zoneShape{btVector3(1.5f, 1, 2.5f)};
  btBoxShape chassisShape{btVector3(0.9f, 0.4f, 2.1f)};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btCompoundShape>> compounds;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btDefaultVehicleRaycaster>> casters;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

  void AddStatic(btCollisionShape* shape, btVector3 at, bool trigger) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    // CF_NO_CONTACT_RESPONSE still lets overlaps be found but applies no push, so cars drive
    // through the zones.
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Static objects collide with everything except the static group. This keeps overlapping
    // boxes, zones and ground from forming pairs among themselves.
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    statics.push_back(std::move(o));
  }

  explicit BareLot(int cars) {
    world.setGravity(btVector3(0, -9.81f, 0));
    AddStatic(&groundShape, {0, -0.5f, 0}, false);
    for (int i = 0; i < 300; ++i) {
      Vec3 p = BoxAt(i);
      AddStatic(&boxShape, {p.x, p.y, p.z}, false);
    }
    for (int i = 0; i < 40; ++i) {
      Vec3 p = TriggerAt(i);
      AddStatic(&zoneShape, {p.x, p.y, p.z}, true);
    }
    vehicle::VehicleSettings s;
    for (int i = 0; i < cars; ++i) {
      auto compound = std::make_unique<btCompoundShape>();
      // The body's origin is its centre of mass, so the chassis box is shifted inside a compound,
      // 0.3 up and 0.05 back, instead of being centred on it.
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, -0.05f)),
                              &chassisShape);
      btVector3 inertia;
      // Without a local inertia, Bullet treats the body as impossible to turn, and the car could
      // neither steer nor tilt.
      compound->calculateLocalInertia(s.mass, inertia);
      // CarAt gives the car's own origin while the body is placed by its centre of mass, hence the
      // addition here and the matching subtraction for the wheels below.
      Vec3 p = CarAt(i) + s.centerOfMass;
      auto body = std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(s.mass, nullptr, compound.get(), inertia));
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      // Setting engine force or steering on a raycast vehicle does not wake its body. A car that
      // fell asleep would stop moving and cost less, which would spoil the figure.
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get());
      auto caster = std::make_unique<btDefaultVehicleRaycaster>(&world);
      btRaycastVehicle::btVehicleTuning tuning;
      tuning.m_suspensionStiffness = s.suspensionStiffness;
      tuning.m_suspensionCompression = s.suspensionCompression;
      tuning.m_suspensionDamping = s.suspensionRelaxation;
      tuning.m_frictionSlip = s.frictionSlip;
      tuning.m_maxSuspensionForce = s.maxSuspensionForce;
      auto v = std::make_unique<btRaycastVehicle>(tuning, body.get(), caster.get());
      // The axes are x for right, y for up and z for forward.
      v->setCoordinateSystem(0, 1, 2);
      for (const auto& w : s.wheels) {
        Vec3 c = w.position - s.centerOfMass;
        v->addWheel(btVector3(c.x, c.y, c.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                    s.suspensionRestLength, w.radius, tuning, w.steered);
      }
      // As an action, the vehicle is updated inside each world step; this is what casts the wheel
      // rays and applies suspension, engine and steering.
      world.addAction(v.get());
      compounds.push_back(std::move(compound));
      bodies.push_back(std::move(body));
      casters.push_back(std::move(caster));
      vehicles.push_back(std::move(v));
    }
  }
  // The world keeps raw pointers, and its destructor walks the objects it still holds. The vectors
  // are declared after the world and so are freed before it, which is why everything is taken out
  // here first.
  ~BareLot() {
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }
};

void BM_BareBullet(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto lot = std::make_unique<BareLot>(cars);
    state.ResumeTiming();
    for (int step = 0; step < kSteps; ++step) {
      Drive(step);
      for (auto& v : lot->vehicles) {
        // Wheels 2 and 3 drive and wheels 0 and 1 steer, so the settings have to supply at least
        // four wheels in that order. Each driven wheel gets 2000 * 0.7 = 1400, and the steering
        // stays within 0.5 * 0.6 = 0.3 radians.
        for (int w = 2; w < 4; ++w) v->applyEngineForce(2000.0f * DrivingInputs::accelVal, w);
        for (int w = 0; w < 2; ++w) v->setSteeringValue(0.5f * DrivingInputs::turnVal, w);
      }
      // With zero substeps allowed, Bullet makes exactly one step of kDt and does not divide the
      // time into its own fixed steps.
      lot->world.stepSimulation(kDt, 0);
    }
    state.PauseTiming();
    lot.reset();
    state.ResumeTiming();
  }
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(kSteps) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same lot as components on a headless engine, one frame per fixed step: transform sync,
// the step, write-back and contact messages to a behaviour on every trigger and car.
class Counter : public Behaviour {
  VH_COMPONENT(Counter)
 public:
  int hits = 0;
  void OnCollisionEnter(const Collision&) override { ++hits; }
  void OnTriggerEnter(Collider*) override { ++hits; }
};

void BM_EngineFrames(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  auto dir = std::filesystem::temp_directory_path() / "vh-physics-bench";
  for (auto _ : state) {
    state.PauseTiming();
    EngineConfig config;
    config.dataDir = dir.string();
    auto eng = std::make_unique<Engine>(config);
    // Returns the object so that the caller can add more to it, as the zones do with their
    // Counter.
    auto place = [&](const char* name, Vec3 at, Vec3 size, bool trigger) {
      GameObject* go = eng->CreateGameObject(name);
      go->transform()->SetPosition(at);
      auto* box = go->AddComponent<BoxCollider>();
      box->size = size;
      box->isTrigger = trigger;
      return go;
    };
    place("Ground", {0, -0.5f, 0}, {400, 1, 400}, false);
    for (int i = 0; i < 300; ++i) place("Parked", BoxAt(i), {1.8f, 1.5f, 4.2f}, false);
    for (int i = 0; i < 40; ++i)
      place("Zone", TriggerAt(i), {3, 2, 5}, true)->AddComponent<Counter>();
    for (int i = 0; i < cars; ++i) {
      GameObject* car = eng->CreateGameObject("Car");
      car->transform()->SetPosition(CarAt(i));
      // Matches the top speed in BM_OurWorld, so both fleets drive under the same limit.
      car->AddComponent<VehicleController>()->settings.topSpeed = 50;
      car->AddComponent<Counter>();
    }
    state.ResumeTiming();
    for (int step = 0; step < kSteps; ++step) {
      Drive(step);
      // No tick runs before the clock resumes, so the work of the first frame is timed too, spread
      // over the 3000 steps.
      eng->Tick(kDt);
    }
    state.PauseTiming();
    eng.reset();
    state.ResumeTiming();
  }
  // All iterations use the same data folder, so it is removed once, after the last engine is gone.
  std::filesystem::remove_all(dir);
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(kSteps) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The argument is the number of cars. One iteration is a full 60 s drive, so the time column
// covers 3000 steps, and per_step is the figure to compare between the three.
BENCHMARK(BM_EngineFrames)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurWorld)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBullet)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
