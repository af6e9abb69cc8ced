// Two engines in one process keep their worlds apart: stepped in turn, each runs its game code
// against itself (its clock, its driving inputs), and the one made last stays current between
// steps; when one goes, the other carries on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/driving_inputs.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/time.h"
#include "recorder.h"

using namespace engine;

namespace {

/// Writes down, each frame, which engine it ran in and the accelerator it saw there.
class Probe : public Behaviour {
  VH_COMPONENT(Probe)
 public:
  struct Seen {
    Engine* engine;
    float accel;
    long long frame;
  };
  std::vector<Seen> seen;
  void Update() override {
    seen.push_back({&Engine::Current(), DrivingInputs::accelVal, Time::frameCount()});
  }
};

class TwoEngines : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry::Get().Component<Probe>();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = std::filesystem::temp_directory_path() / ("vh-two-engines-" + std::string(info->name()));
    std::filesystem::remove_all(root);
    a = std::make_unique<Engine>(enginetest::TestConfig((root / "a").string()));
    b = std::make_unique<Engine>(enginetest::TestConfig((root / "b").string()));
  }
  void TearDown() override {
    b.reset();
    a.reset();
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
  std::unique_ptr<Engine> a, b;
};

TEST_F(TwoEngines, EachStepsAgainstItsOwnInputsAndTheLastMadeStaysCurrent) {
  Probe* inA = a->CreateGameObject("probe")->AddComponent<Probe>();
  Probe* inB = b->CreateGameObject("probe")->AddComponent<Probe>();
  {
    Engine::CurrentScope drivingA(*a);
    DrivingInputs::accelVal = 1;  // the accelerator pressed in a's world only
  }
  EXPECT_EQ(&Engine::Current(), b.get()) << "the scope gave the current engine back";
  EXPECT_EQ(a->drivingInputs().accel, 1);
  EXPECT_EQ(b->drivingInputs().accel, 0);

  for (int i = 0; i < 3; ++i) {
    a->Tick(1.0 / 60);
    EXPECT_EQ(&Engine::Current(), b.get());
    b->Tick(1.0 / 60);
    b->Tick(1.0 / 60);  // b runs ahead: the clocks are apart too
  }
  ASSERT_EQ(inA->seen.size(), 3u);
  ASSERT_EQ(inB->seen.size(), 6u);
  for (const Probe::Seen& s : inA->seen) {
    EXPECT_EQ(s.engine, a.get());
    EXPECT_EQ(s.accel, 1);
  }
  for (const Probe::Seen& s : inB->seen) {
    EXPECT_EQ(s.engine, b.get());
    EXPECT_EQ(s.accel, 0);
  }
  EXPECT_EQ(inA->seen.back().frame, 3);
  EXPECT_EQ(inB->seen.back().frame, 6);
}

TEST_F(TwoEngines, WhenOneGoesTheOtherIsCurrentAndRunsOn) {
  Probe* inA = a->CreateGameObject("probe")->AddComponent<Probe>();
  a->Tick(1.0 / 60);
  b.reset();  // the current one goes: the one left takes over
  ASSERT_EQ(Engine::TryCurrent(), a.get());
  a->Tick(1.0 / 60);
  ASSERT_EQ(inA->seen.size(), 2u);
  EXPECT_EQ(inA->seen.back().engine, a.get());

  b = std::make_unique<Engine>(enginetest::TestConfig((root / "b2").string()));
  Probe* inB = b->CreateGameObject("probe")->AddComponent<Probe>();
  a.reset();  // not the current one: b stays current and steps on
  EXPECT_EQ(Engine::TryCurrent(), b.get());
  b->Tick(1.0 / 60);
  ASSERT_EQ(inB->seen.size(), 1u);
  EXPECT_EQ(inB->seen.back().engine, b.get());
  b.reset();
  EXPECT_EQ(Engine::TryCurrent(), nullptr);
}

TEST_F(TwoEngines, ObjectsMadeThroughOneEngineWhileTheOtherIsCurrentJoinTheirOwn) {
  // b is current; a is called from outside its step.
  GameObject* go = a->CreateGameObject("only-in-a");
  Probe* probe = go->AddComponent<Probe>();
  EXPECT_EQ(&go->engine(), a.get());
  EXPECT_EQ(a->Find("only-in-a"), go);
  EXPECT_EQ(b->Find("only-in-a"), nullptr);
  EXPECT_EQ(b->FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(&probe->table(), &a->objectTable()) << "a component joins its object's table";
  EXPECT_EQ(a->objectTable().Find(probe->id()), probe);
  EXPECT_NE(b->objectTable().Find(probe->id()), probe) << "an id of a's world finds nothing in b's";
  a->Tick(1.0 / 60);
  EXPECT_EQ(probe->seen.size(), 1u);
  b->Tick(1.0 / 60);
  EXPECT_EQ(probe->seen.size(), 1u) << "b's step does not run a's behaviours";
}

TEST_F(TwoEngines, SlotsAreCountedApartAndAReferenceOutlivingItsEngineReadsEmpty) {
  const size_t liveInB = b->objectTable().LiveCount();
  GameObject* go = a->CreateGameObject("doomed");
  const Ref<GameObject> ref(go);
  const Ref<Probe> probe(go->AddComponent<Probe>());
  EXPECT_EQ(b->objectTable().LiveCount(), liveInB) << "a's objects take no slot in b's table";

  a.reset();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probe);
  // The next engine takes the freed table over and fills its slots again: the old references
  // still find nothing.
  a = std::make_unique<Engine>(enginetest::TestConfig((root / "a2").string()));
  for (int i = 0; i < 4; ++i) a->CreateGameObject("heir")->AddComponent<Probe>();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probe);
  EXPECT_EQ(b->objectTable().LiveCount(), liveInB);
  b->Tick(1.0 / 60);
}

}  // namespace
