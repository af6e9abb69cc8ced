/*
 * Gives a test its own engine, builds scenes through small helpers and advances time by ticking,
 * while contact messages collect in a list for comparison. SetUp creates the engine before the
 * helpers can use it, and TearDown destroys it along with the test's data directory.
 */
#pragma once
// A headless engine with a ground and helpers to place bodies and colliders, plus a behaviour
// that writes down every contact message it receives as "Kind:otherTag".
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace engine::physicstest {

class ContactLog : public Behaviour {
  VH_COMPONENT(ContactLog)
 public:
  // Entries keep their order of arrival and are not cleared between frames, so repeats show as
  // well as sequence.
  std::vector<std::string> seen;
  void OnCollisionEnter(const Collision& c) override {
    seen.push_back("Collision:" + c.gameObject->tag);
  }
  void OnTriggerEnter(Collider* other) override { seen.push_back("Trigger:" + other->tag()); }
  void OnTriggerEnter2D(Collider2D* other) override { seen.push_back("Trigger2D:" + other->tag()); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps differently named tests from sharing data.
    dir = std::filesystem::temp_directory_path() /
          ("vh-physics-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    EngineConfig c;
    c.assetsDir = VH_FIXTURES_DIR;
    c.dataDir = dir.string();
    c.headless = true;
    c.seed = 1;
    eng = std::make_unique<Engine>(c);
  }
  void TearDown() override {
    // The engine goes first so that it no longer uses the directory when that is removed.
    eng.reset();
    std::filesystem::remove_all(dir);
  }

  GameObject* Object(const std::string& name, Vec3 at, const std::string& tag = "Untagged",
                     GameObject* parent = nullptr) {
    GameObject* go = eng->CreateGameObject(name);
    go->tag = tag;
    if (parent) go->transform()->SetParent(parent->transform(), false);
    // Set after parenting, so a child is placed at a world position, not at an offset from its
    // parent.
    go->transform()->SetPosition(at);
    return go;
  }
  BoxCollider* Box(GameObject* go, Vec3 size, bool trigger = false) {
    auto* b = go->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
  }
  GameObject* Ground() {
    // Centre -0.5 with height 1 puts the top surface at y 0.
    GameObject* g = Object("Ground", {0, -0.5f, 0}, "Ground");
    Box(g, {40, 1, 40});
    return g;
  }
  /// Frames of 0.02 s: one fixed step each.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng->Tick(0.02);
  }

  std::filesystem::path dir;
  std::unique_ptr<Engine> eng;
};

}  // namespace engine::physicstest
