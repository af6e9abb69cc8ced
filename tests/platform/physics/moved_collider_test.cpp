// The physics push skips colliders whose chain of transforms did not change. Whatever moves an
// object, a script writing its fields or calling its setters, the animator, or a parent carrying
// it, its static collider must follow in the next fixed step.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/registry.h"
#include "platform/physics/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_registry.h"
#include "platform/physics/physics_system.h"

namespace engine {
namespace {

// Runs a step of game code every frame, as a level's script would.
class EveryFrame : public Behaviour {
  VH_COMPONENT(EveryFrame)
 public:
  std::function<void(Transform&)> step;
  void Update() override {
    if (step) step(*transform());
  }
};

// A gate whose arm swings up by 90 degrees about z within half a second.
constexpr const char* kGate = R"({
  "asset": "AnimatorController",
  "defaultState": "Up",
  "states": [ { "name": "Up", "clip": { "length": 0.5, "loop": false, "tracks": [
      { "path": "Arm", "rotation": true,
        "keys": [ { "time": 0, "rotation": [0, 0, 0] }, { "time": 0.5, "rotation": [0, 0, 90] } ] } ] } } ]
})";

class MovedColliders : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vh-moved-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_ / "Resources" / "Anim");
    std::ofstream(dir_ / "Resources" / "Anim" / "Gate.json") << kGate;
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    Registry::Get().Component<EveryFrame>();
    EngineConfig c;
    c.assetsDir = dir_.string();
    c.dataDir = (dir_ / "data").string();
    eng_ = std::make_unique<Engine>(c);
  }
  void TearDown() override {
    eng_.reset();
    std::filesystem::remove_all(dir_);
  }

  GameObject* Object(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
    GameObject* go = eng_->CreateGameObject(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->localPosition = at;
    return go;
  }
  BoxCollider* Box(GameObject* go) {
    auto* b = go->AddComponent<BoxCollider>();
    b->size = {1, 1, 1};
    return b;
  }
  // One frame; the fixed step at its start pushes the poses the objects had when it began (the
  // movers then move them on in Update), so that is where the world must hold the collider.
  void FrameAndExpectFollows(const BoxCollider* box) {
    const Vec3 p = box->transform()->position();
    const Quat q = box->transform()->rotation();
    Frames(1);
    const physics::Pose pose = PhysicsSystem::Of(*eng_).world().GetColliderPose(box->colliderId());
    EXPECT_NEAR(Distance(pose.position, p), 0, 1e-4f);
    const Quat a = pose.rotation;
    EXPECT_NEAR(std::abs(a.x * q.x + a.y * q.y + a.z * q.z + a.w * q.w), 1, 1e-4f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng_->Tick(0.02);
  }

  std::filesystem::path dir_;
  std::unique_ptr<Engine> eng_;
};

TEST_F(MovedColliders, FollowWhateverMovesTheirObject) {
  struct Case {
    const char* what;
    // Builds the objects; returns the collider that must follow.
    std::function<BoxCollider*()> build;
  };
  const Case cases[] = {
      {"a script writing the position field",
       [&] {
         GameObject* go = Object("Cone", {0, 0, 0});
         go->AddComponent<EveryFrame>()->step = [](Transform& t) { t.localPosition.x += 0.1f; };
         return Box(go);
       }},
      {"a script turning it through the setters",
       [&] {
         GameObject* go = Object("Barrier", {3, 0, 0});
         go->AddComponent<EveryFrame>()->step = [](Transform& t) { t.Rotate({0, 5, 0}); };
         return Box(go);
       }},
      {"a parent carrying it",
       [&] {
         GameObject* truck = Object("Truck", {0, 0, -5});
         truck->AddComponent<EveryFrame>()->step = [](Transform& t) { t.localPosition.z += 0.2f; };
         return Box(Object("Load", {0, 1, 0}, truck));
       }},
      {"a grandparent turning",
       [&] {
         GameObject* crane = Object("Crane", {5, 0, 5});
         crane->AddComponent<EveryFrame>()->step = [](Transform& t) {
           t.localRotation = (Quat::Euler(0, 4, 0) * t.localRotation).Normalized();
         };
         GameObject* jib = Object("Jib", {0, 2, 0}, crane);
         return Box(Object("Hook", {4, 0, 0}, jib));
       }},
      {"the animator swinging its arm",
       [&] {
         GameObject* gate = Object("Gate", {-5, 0, 0});
         GameObject* arm = Object("Arm", {0, 1, 0}, gate);
         gate->AddComponent<Animator>()->SetController(
             eng_->resources().Load<AnimatorController>("Anim/Gate"));
         return Box(Object("Bar", {2, 0, 0}, arm));
       }},
      {"a parent given to it later",
       [&] {
         GameObject* trailer = Object("Trailer", {0, 0, 10});
         GameObject* crate = Object("Crate", {0, 0, 0});
         crate->AddComponent<EveryFrame>()->step = [trailer](Transform& t) {
           if (!t.parent()) t.SetParent(trailer->transform(), false);
         };
         return Box(crate);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxCollider* box = c.build();
    Frames(1);
    const physics::Pose start = PhysicsSystem::Of(*eng_).world().GetColliderPose(box->colliderId());
    for (int i = 0; i < 20; ++i) FrameAndExpectFollows(box);
    const physics::Pose now = PhysicsSystem::Of(*eng_).world().GetColliderPose(box->colliderId());
    EXPECT_FALSE(now.position == start.position && now.rotation == start.rotation) << "it moved";
  }
}

TEST_F(MovedColliders, AStillColliderStaysWhereItIsWhileOthersMove) {
  BoxCollider* still = Box(Object("Wall", {1, 2, 3}));
  GameObject* mover = Object("Cart", {0, 0, 0});
  mover->AddComponent<EveryFrame>()->step = [](Transform& t) { t.localPosition.x += 0.5f; };
  BoxCollider* moving = Box(mover);
  Frames(10);
  FrameAndExpectFollows(still);
  FrameAndExpectFollows(moving);
  // Moved once by hand between steps, it follows once and stays.
  still->transform()->localPosition = {4, 5, 6};
  FrameAndExpectFollows(still);
  FrameAndExpectFollows(still);
  EXPECT_EQ(PhysicsSystem::Of(*eng_).world().GetColliderPose(still->colliderId()).position,
            Vec3(4, 5, 6));
}

}  // namespace
}  // namespace engine
