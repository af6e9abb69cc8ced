/*
 * Checks when and in what order the engine calls the steps of a behaviour, by ticking a headless
 * engine by hand and comparing what the behaviours wrote to a shared journal. Most tests build
 * objects, clear the journal to drop the setup calls, advance a chosen number of frames and then
 * compare entries or counts. Frame lengths are picked with care, because a fixed step is due every
 * 0.02 s of scaled time and would add entries. Coroutines, delayed calls and destruction are
 * checked against the same clock. Small behaviours further down cover exceptions, objects freed
 * during a frame, and types that override only some steps.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Of;
using enginetest::Recorder;

namespace {

class Lifecycle : public enginetest::EngineTest {
 protected:
  // The journal outlives every engine, so entries left by an earlier test are removed before the
  // new engine starts.
  void SetUp() override {
    Recorder::Register();
    Journal().clear();
    EngineTest::SetUp();
  }
  // Outside a batch, AddComponent has already run Awake and OnEnable when the label is set, so
  // those two entries appear under the default label "r". Later calls use the given label.
  Recorder* Make(const std::string& label, GameObject* parent = nullptr) {
    GameObject* go = eng->CreateGameObject(label);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    auto* r = go->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
  // At the default length, n frames advance n/60 s: 30 frames are half a second.
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) eng->Tick(dt);
  }
};

using V = std::vector<std::string>;

TEST_F(Lifecycle, BatchRunsEveryAwakeAndOnEnableBeforeAnyStart) {
  eng->BeginBatch();
  GameObject* a = eng->CreateGameObject("a");
  GameObject* b = eng->CreateGameObject("b");
  // Awake waits for EndBatch, so the label is already in place when it runs and the entry reads
  // "a.Awake", not "r.Awake".
  a->AddComponent<Recorder>()->label = "a";
  b->AddComponent<Recorder>()->label = "b";
  EXPECT_TRUE(Journal().empty()) << "nothing runs while the batch is open";
  eng->EndBatch();
  EXPECT_EQ(Journal(), (V{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  eng->Tick(0.01);  // too short for a fixed step
  EXPECT_EQ(Journal(), (V{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                          "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, AddComponentRunsAwakeAndOnEnableBeforeReturning) {
  GameObject* go = eng->CreateGameObject("x");
  auto* r = go->AddComponent<Recorder>();
  // The label is still the default "r" here. Start is missing because it waits for the next frame.
  EXPECT_EQ(Journal(), (V{"r.Awake", "r.OnEnable"}));
  EXPECT_TRUE(r->awakeCalled());
  EXPECT_FALSE(r->started());
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilActivated) {
  GameObject* go = eng->CreateGameObject("x");
  // Has to come before AddComponent, which would otherwise run Awake at once.
  go->SetActive(false);
  go->AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(Journal().empty());
  go->SetActive(true);
  EXPECT_EQ(Journal(), (V{"r.Awake", "r.OnEnable"}));
}

TEST_F(Lifecycle, FixedStepsFollowScaledTimeAtTwentyMilliseconds) {
  Make("r");
  Journal().clear();
  Frames(60);  // one second at 60 fps
  auto calls = Of("r");
  // 60 frames of 1/60 s make 1 s, and 1 s / 0.02 s gives 50 fixed steps, while Update runs once
  // per frame.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "FixedUpdate"), 50);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Update"), 60);
}

TEST_F(Lifecycle, DeactivationStopsRoutinesAndReactivationDoesNotRestart) {
  Recorder* r = Make("r");
  int ticks = 0;
  // The lambda captures nothing and takes the counter as a parameter. The closure dies at the end
  // of this statement while the coroutine lives on, so captures would dangle; parameters are kept
  // in the coroutine frame.
  r->StartCoroutine([](int& t) -> Routine {
    for (;;) {
      ++t;
      co_await NextFrame();
    }
  }(ticks));
  Frames(3);
  int before = ticks;
  EXPECT_EQ(before, 4);  // once at start, then once per frame
  Journal().clear();
  r->gameObject()->SetActive(false);
  Frames(3);
  EXPECT_EQ(ticks, before) << "a routine ends with its object's deactivation";
  r->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(ticks, before) << "reactivation does not bring a routine back";
  // FixedUpdate is absent because this seventh frame moves the clock from 0.1 s to about 0.117 s,
  // short of the next step at 0.12 s.
  EXPECT_EQ(Of("r"), (V{"OnDisable", "OnEnable", "Update", "LateUpdate"}))
      << "no second Awake or Start";
}

TEST_F(Lifecycle, ChildrenFollowParentActivation) {
  Recorder* p = Make("p");
  Recorder* c = Make("c", p->gameObject());
  Journal().clear();
  p->gameObject()->SetActive(false);
  EXPECT_FALSE(c->gameObject()->activeInHierarchy());
  // Only the effective state follows the parent; the child's own flag is untouched. The parent is
  // told first.
  EXPECT_TRUE(c->gameObject()->activeSelf());
  EXPECT_EQ(Journal(), (V{"p.OnDisable", "c.OnDisable"}));
}

TEST_F(Lifecycle, TimeScaleZeroFreezesWaitsInvokesAndFixedStepsButNotUpdate) {
  Recorder* r = Make("r");
  bool waited = false;
  r->StartCoroutine([](bool& w) -> Routine {
    co_await WaitForSeconds(0.5);
    w = true;
  }(waited));
  r->Invoke("Ping", 0.5f);
  // One frame before the freeze lets Start run and puts 1/60 s on both timers, which also keeps
  // the final check clear of the exact 0.5 s boundary.
  Frames(1);
  Journal().clear();
  Time::SetTimeScale(0);
  // 120 frames are 2 s of real frame time, four times the delay, so any timer that ignored the
  // scale would fire here.
  Frames(120);
  auto calls = Of("r");
  EXPECT_FALSE(waited);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Ping"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "FixedUpdate"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Update"), 120);
  Time::SetTimeScale(1);
  // With the frame before the freeze this makes 31/60 s, about 0.517 s, just past the 0.5 s delay.
  Frames(30);
  EXPECT_TRUE(waited);
  calls = Of("r");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Ping"), 1);
}

TEST_F(Lifecycle, WaitOfZeroSecondsStillWaitsOneFrame) {
  Recorder* r = Make("r");
  int stage = 0;
  r->StartCoroutine([](int& s) -> Routine {
    s = 1;
    co_await WaitForSeconds(0);
    s = 2;
  }(stage));
  // StartCoroutine runs the body at once up to its first co_await. A zero wait still suspends
  // there instead of falling through.
  EXPECT_EQ(stage, 1);
  Frames(1);
  EXPECT_EQ(stage, 2);
}

TEST_F(Lifecycle, DestroyIsDeferredAndRefsReadEmptyAfterwards) {
  Recorder* p = Make("p");
  Recorder* c = Make("c", p->gameObject());
  // Gets Start out of the way and brings the clock to about 0.0167 s, so the 0.001 s tick below
  // stays under the 0.02 s fixed step.
  Frames(1);
  Ref<GameObject> parentRef(p->gameObject());
  Ref<Recorder> childRef(c);
  Journal().clear();
  Destroy(p->gameObject());
  EXPECT_TRUE(parentRef) << "still there until the end of the frame";
  eng->Tick(0.001);  // a frame without a fixed step
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  // Objects due for destruction still get the rest of their frame. Then every OnDisable runs
  // before the first OnDestroy, parent ahead of child in both.
  EXPECT_EQ(Journal(), (V{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                          "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(Lifecycle, InvokeIsCancelledByDestruction) {
  Recorder* r = Make("r");
  r->Invoke("Ping", 0.1f);
  Destroy(r->gameObject());
  // The object goes at the end of the first frame, about 0.017 s in. The remaining frames run to
  // 0.5 s, well past the 0.1 s at which Ping was due.
  Frames(30);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Ping"), 0);
}

TEST_F(Lifecycle, DestroyAfterDelayFollowsScaledTime) {
  Recorder* r = Make("r");
  Ref<GameObject> ref(r->gameObject());
  Destroy(r->gameObject(), 0.5f);
  // 29 frames reach about 0.483 s and two more reach 0.517 s. Frame 30 lands on 0.5 s exactly,
  // where rounding would decide, so it is not checked.
  Frames(29);
  EXPECT_TRUE(ref);
  Frames(2);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DisabledBehaviourSkipsUpdateButKeepsRoutines) {
  Recorder* r = Make("r");
  int ticks = 0;
  r->StartCoroutine([](int& t) -> Routine {
    for (;;) {
      ++t;
      co_await NextFrame();
    }
  }(ticks));
  Frames(1);
  Journal().clear();
  r->set_enabled(false);
  Frames(2);
  EXPECT_EQ(Of("r"), (V{"OnDisable"}));
  // One run at start, one in the first frame and two while disabled. Disabling the behaviour
  // differs here from deactivating its object, which ends the routine.
  EXPECT_EQ(ticks, 4);
}

TEST_F(Lifecycle, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
  Recorder* r = Make("r");
  int after = 0;
  r->StartCoroutine([](GameObject* go, int& a) -> Routine {
    co_await NextFrame();
    // Called from inside the running routine. A coroutine may only be destroyed while suspended,
    // so the engine cannot simply destroy it during this call.
    go->SetActive(false);
    co_await NextFrame();
    ++a;
  }(r->gameObject(), after));
  Frames(5);
  EXPECT_EQ(after, 0);
}

struct Thrower : Behaviour {
  VH_COMPONENT(Thrower)
  void Update() override { throw std::out_of_range("index 3"); }
};

TEST_F(Lifecycle, ExceptionInAStepIsLoggedAndTheFrameGoesOn) {
  std::vector<std::string> errors;
  eng->log().AddSink([&](const LogLine& l) {
    if (l.level == LogLevel::Error) errors.push_back(l.text);
  });
  eng->CreateGameObject("t")->AddComponent<Thrower>();
  // Created after the Thrower and so updated after it; its Update entry shows that the exception
  // did not cut the loop short.
  Make("r");
  Journal().clear();
  Frames(1);
  // Asserted because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("index 3"), std::string::npos);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Update"), 1);
}

TEST_F(Lifecycle, QuitAndFocusReachEveryLiveBehaviour) {
  Make("a");
  Make("b");
  Journal().clear();
  eng->SetFocus(false);
  eng->Quit();
  // Both calls reach the behaviours directly, without a tick in between.
  EXPECT_EQ(Journal(),
            (V{"a.Focus(false)", "b.Focus(false)", "a.OnApplicationQuit", "b.OnApplicationQuit"}));
}

TEST_F(Lifecycle, SendMessageReachesEveryComponentThatHasTheMethod) {
  GameObject* go = eng->CreateGameObject("x");
  go->AddComponent<Recorder>()->label = "one";
  go->AddComponent<Recorder>()->label = "two";
  Journal().clear();
  // The result is the number of components that had the method, so an unknown name gives 0 and not
  // a failure.
  EXPECT_EQ(go->SendMessage("Ping"), 2);
  EXPECT_EQ(go->SendMessage("Nope"), 0);
  EXPECT_EQ(Journal(), (V{"one.Ping", "two.Ping"}));
}

}  // namespace

namespace {

struct SceneKiller : engine::Behaviour {
  VH_COMPONENT(SceneKiller)
  engine::Scene* victim = nullptr;
  // Destroys the victim's objects from inside the update loop, then clears the pointer so that it
  // happens once.
  void Update() override {
    if (victim) engine::Engine::Current().DestroySceneObjects(victim);
    victim = nullptr;
  }
};

TEST_F(Lifecycle, ObjectsFreedDuringUpdateDoNotMakeOthersMissTheirUpdate) {
  engine::Scene side;
  // Must be created before the killer and "c". With a plain list x, k, c, removing x while the
  // loop stands at index 1 moves c to index 1, and the loop would go on to index 2 and miss it.
  GameObject* x = eng->CreateGameObject("x", &side);
  x->AddComponent<Recorder>()->label = "x";
  auto* killer = eng->CreateGameObject("k")->AddComponent<SceneKiller>();
  Make("c");
  Frames(1);
  killer->victim = &side;
  Journal().clear();
  eng->Tick(0.001);
  auto calls = Of("c");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Update"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "LateUpdate"), 1);
}

}  // namespace

// Each step reaches only the types that override it, still in creation order; a type deriving
// from another inherits its steps and adds its own, also when it declares them private.
class OnlyLate : public Behaviour {
  VH_COMPONENT(OnlyLate)
 public:
  void LateUpdate() override { Journal().push_back("late.LateUpdate"); }
};
class FixedStepper : public Behaviour {
  VH_COMPONENT(FixedStepper)
 public:
  void FixedUpdate() override { Journal().push_back("step.FixedUpdate"); }
};
class SteppingUpdater : public FixedStepper {
  VH_COMPONENT(SteppingUpdater)

 private:
  // Access is checked against the static type of the call, so the engine can still call this
  // through Behaviour. The phase mask has to notice the override although it is private.
  void Update() override { Journal().push_back("step.Update"); }
};
class NoSteps : public Behaviour {
  VH_COMPONENT(NoSteps)
};

TEST_F(Lifecycle, EachStepReachesTheTypesThatOverrideItInCreationOrder) {
  struct Case {
    uint8_t phases;
    uint8_t expected;
  };
  // The objects are temporaries built outside any GameObject, only to read which steps their type
  // overrides. SteppingUpdater must report its inherited FixedUpdate together with its own Update.
  const Case cases[] = {
      {OnlyLate().DispatchPhases(), kPhaseLateUpdate},
      {FixedStepper().DispatchPhases(), kPhaseFixedUpdate},
      {SteppingUpdater().DispatchPhases(), kPhaseFixedUpdate | kPhaseUpdate},
      {NoSteps().DispatchPhases(), 0},
      {Recorder().DispatchPhases(), kAllPhases},
  };
  for (const Case& c : cases) EXPECT_EQ(c.phases, c.expected);

  Make("a");
  eng->CreateGameObject("late")->AddComponent<OnlyLate>();
  eng->CreateGameObject("step")->AddComponent<SteppingUpdater>();
  eng->CreateGameObject("none")->AddComponent<NoSteps>();
  Make("c");
  // Runs the Start calls before the journal is cleared and leaves about 0.0167 s towards the next
  // fixed step.
  Frames(1);
  Journal().clear();
  // Brings the clock to about 0.0367 s, past 0.02 s but short of 0.04 s, so exactly one fixed step
  // runs.
  Frames(1, 0.02);
  EXPECT_EQ(Journal(),
            (V{"a.FixedUpdate", "step.FixedUpdate", "c.FixedUpdate", "a.Update", "step.Update",
               "c.Update", "a.LateUpdate", "late.LateUpdate", "c.LateUpdate"}));
}
