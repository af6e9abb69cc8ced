/*
 * Drives an Animator through a real engine, tick by tick, and checks which state it is in, how it
 * poses objects and which events it fires. The fixture writes a barrier controller to a temporary
 * folder, loads it as a resource and attaches it to an object with an arm as its child. Tests then
 * set parameters, let time pass with Seconds and read the arm's angle or the calls noted by
 * PingCounter. The last test samples a track directly, without an engine.
 */
#include "platform/physics/animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/registry.h"
#include "platform/physics/physics_registry.h"

namespace engine {
namespace {

// Notes the calls made by animation events. Events name their function as text, so both methods
// must be registered by name, as SetUp does.
class PingCounter : public Behaviour {
  VH_COMPONENT(PingCounter)
 public:
  int pings = 0;
  std::string last;
  void Ping() { ++pings; }
  void Say(std::string s) { last = std::move(s); }
};

// The parking barrier: an arm that swings down to 90 degrees while "IsClose" is set.
constexpr const char* kBarrier = R"({
  "asset": "AnimatorController",
  "parameters": [ { "name": "IsClose", "defaultValue": false } ],
  "defaultState": "Open",
  "states": [
    { "name": "Open", "clip": { "length": 0.5, "loop": false, "tracks": [
        { "path": "Arm", "rotation": true, "keys": [ { "time": 0, "rotation": [0, 0, 0] } ] } ] } },
    { "name": "Closed", "clip": { "length": 0.5, "loop": false,
        "tracks": [ { "path": "Arm", "rotation": true, "keys": [
          { "time": 0, "rotation": [0, 0, 0] }, { "time": 0.5, "rotation": [0, 0, 90] } ] } ],
        "events": [ { "time": 0.5, "function": "Say", "stringParameter": "closed" } ] } }
  ],
  "transitions": [
    { "from": "Open", "to": "Closed", "conditions": [ { "parameter": "IsClose", "value": true } ],
      "blendTime": 0.1 },
    { "from": "Closed", "to": "Open", "conditions": [ { "parameter": "IsClose", "value": false } ],
      "blendTime": 0.1 }
  ]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("vh-animator-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir / "Resources" / "Anim");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine loads it.
    std::ofstream(dir / "Resources" / "Anim" / "Barrier.json") << kBarrier;
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    Registry::Get()
        .Component<PingCounter>()
        .Method("Ping", &PingCounter::Ping)
        .Method("Say", &PingCounter::Say);
    EngineConfig c;
    c.assetsDir = dir.string();
    c.dataDir = (dir / "data").string();
    eng = std::make_unique<Engine>(c);
    barrier = eng->CreateGameObject("Barrier");
    arm = eng->CreateGameObject("Arm");
    // The clips address their target by the path "Arm", so the arm has to be a child of the object
    // that carries the animator.
    arm->transform()->SetParent(barrier->transform(), false);
    counter = barrier->AddComponent<PingCounter>();
    anim = barrier->AddComponent<Animator>();
    // The resource name is the path below Resources without the extension.
    anim->SetController(eng->resources().Load<AnimatorController>("Anim/Barrier"));
  }
  void TearDown() override {
    // The engine goes before the folder it was given for its assets and data.
    eng.reset();
    std::filesystem::remove_all(dir);
  }
  void Seconds(float s) {
    // Turns the time into whole ticks of 0.02 s. Adding 0.5 rounds to the nearest, so 0.06 gives 3
    // ticks even if the division comes out just under 3.
    for (int i = 0, n = static_cast<int>(s / 0.02f + 0.5f); i < n; ++i) eng->Tick(0.02);
  }
  // The closing clip turns the arm about z only.
  float ArmAngle() const { return arm->transform()->localRotation.EulerAngles().z; }

  std::filesystem::path dir;
  std::unique_ptr<Engine> eng;
  GameObject *barrier = nullptr, *arm = nullptr;
  PingCounter* counter = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, ParameterChoosesTheStateAndTheClipMovesTheChild) {
  ASSERT_TRUE(anim->controller);
  Seconds(0.2f);
  EXPECT_EQ(anim->CurrentState(), "Open");
  EXPECT_FALSE(anim->GetBool("IsClose"));
  anim->SetBool("IsClose", true);
  EXPECT_TRUE(anim->GetBool("IsClose"));
  // Shorter than the blend time of 0.1, so the blend is still running, yet CurrentState already
  // names the target.
  Seconds(0.06f);
  EXPECT_EQ(anim->CurrentState(), "Closed");
  EXPECT_TRUE(anim->InTransition());
  // About 0.26 s after the change the blend is over and the clip of 0.5 s is about half way, near
  // 47 degrees. The bounds are wide so that the exact tick does not matter.
  Seconds(0.2f);
  EXPECT_FALSE(anim->InTransition());
  EXPECT_GT(ArmAngle(), 20.0f);
  EXPECT_LT(ArmAngle(), 80.0f);
  Seconds(0.5f);
  EXPECT_NEAR(ArmAngle(), 90.0f, 0.1f);  // played once: holds its last pose
  EXPECT_EQ(counter->last, "closed");    // the event at the clip's end
  anim->SetBool("IsClose", false);
  Seconds(0.3f);
  EXPECT_EQ(anim->CurrentState(), "Open");
  EXPECT_NEAR(ArmAngle(), 0.0f, 0.1f);
  // An unknown parameter reads as false.
  EXPECT_FALSE(anim->GetBool("NoSuchParameter"));
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesThePose) {
  anim->SetBool("IsClose", true);
  // Stops in mid-swing, at around 54 of 90 degrees, so that both a finished and an unstarted clip
  // would be noticed.
  Seconds(0.3f);
  float frozen = ArmAngle();
  ASSERT_GT(frozen, 10.0f);
  ASSERT_LT(frozen, 85.0f);
  anim->set_enabled(false);
  anim->SetBool("IsClose", false);  // parameters still change, the pose does not
  Seconds(1.0f);
  // Compared exactly, since a disabled animator must not write the pose at all.
  EXPECT_EQ(ArmAngle(), frozen);
  EXPECT_EQ(anim->CurrentState(), "Closed");
  anim->set_enabled(true);
  // The value set while disabled was kept, and it starts the way back to "Open" once the animator
  // runs again.
  Seconds(0.5f);
  EXPECT_EQ(anim->CurrentState(), "Open");
}

TEST_F(AnimatorTest, LoopingClipWrapsAndFiresItsEventEveryRound) {
  auto spin = std::make_shared<AnimatorController>();
  AnimatorStateDef st;
  st.name = "Spin";
  st.clip.length = 1;
  st.clip.loop = true;
  AnimationTrack track;
  // The track gets no path and so moves the animator's own object, which is why the barrier's
  // position is checked below.
  track.position = true;
  track.keys = {{0, {0, 0, 0}}, {1, {10, 0, 0}}};
  st.clip.tracks.push_back(track);
  st.clip.events.push_back({0.5f, "Ping"});
  spin->states.push_back(st);
  // Replaces the barrier controller from SetUp. No default state is named, and the only state is
  // the one played.
  anim->SetController(spin);
  Seconds(2.6f);
  EXPECT_EQ(counter->pings, 3);  // at 0.5, 1.5 and 2.5
  // 2.6 s is two full rounds and 0.6 s of the third, and at 10 units per second that gives 6. One
  // tick moves 0.2, so the tolerance of 0.05 would catch a single tick too many.
  EXPECT_NEAR(barrier->transform()->localPosition.x, 6.0f, 0.05f);
  EXPECT_EQ(anim->CurrentState(), "Spin");
}

TEST(AnimationTrackTest, SamplingClampsAndInterpolates) {
  AnimationTrack t;
  // The keys lie at times 1 and 3. Time 0 clamps to the first and 9 to the last, while 2 is half
  // way: position 2, scale 2 and 45 of the 90 degrees.
  t.keys = {{1, {0, 0, 0}, Quat::Identity(), {1, 1, 1}},
            {3, {4, 0, 0}, Quat::AngleAxis(90, Vec3::Up()), {3, 3, 3}}};
  EXPECT_EQ(SampleTrack(t, 0).position, (Vec3{0, 0, 0}));
  EXPECT_EQ(SampleTrack(t, 9).position, (Vec3{4, 0, 0}));
  SampledPose mid = SampleTrack(t, 2);
  EXPECT_NEAR(mid.position.x, 2.0f, 1e-5f);
  EXPECT_NEAR(mid.scale.y, 2.0f, 1e-5f);
  EXPECT_NEAR(Quat::Angle(mid.rotation, Quat::AngleAxis(45, Vec3::Up())), 0.0f, 0.01f);
  // A track without keys must give a scale of one, as zero would shrink the object to nothing.
  EXPECT_EQ(SampleTrack(AnimationTrack{}, 1).scale, (Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace engine
