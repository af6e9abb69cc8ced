// Timed behaviours: when each action comes, that it comes once (or again and again), the
// switching patterns' timelines and the frozen clock.
#include <gtest/gtest.h>

#include "platform/engine/resources.h"
#include "platform/render/scene/sprite_renderer.h"
#include "presentation/timed_behaviours.h"
#include "presentation_world.h"

namespace prestest {
namespace {

using engine::Vec3;
using game::CallAfterTime;
using game::TimelyEnableObjects;

// Leaves out objects already marked for destruction, which can still be listed by the engine. The
// order is that of AllObjects(), and the spawn tests rely on it matching the order of creation.
std::vector<engine::GameObject*> Named(World& w, const std::string& name) {
  std::vector<engine::GameObject*> out;
  for (engine::GameObject* go : w.engine().AllObjects())
    if (go->name == name && !go->IsDestroyRequested()) out.push_back(go);
  return out;
}

// Loads through the current Resources, so the tests call it only after making their World.
std::shared_ptr<engine::Template> Spark() {
  return engine::Resources::Current().Load<engine::Template>("Effects/Spark");
}

TEST(CallAfterTime, DestroysOnTheFirstPhysicsStepAtOrAfterTheDelay) {
  World w;
  engine::GameObject* go = w.Make("Crate");
  auto* c = go->AddComponent<CallAfterTime>();
  c->state = CallAfterTime::State::DESTROY;
  c->DelayTime = 2;
  engine::Ref<engine::GameObject> ref(go);
  // One frame runs the start-up, after which `t` holds the start time. It is copied below because
  // the component dies with its object and cannot be read after the loop.
  w.Frames(1);
  const float started = c->t;
  while (ref && w.Time() < 5) w.Frames(1);
  ASSERT_FALSE(ref);
  // Gone in the first frame whose physics steps reached the due time.
  EXPECT_GE(w.Time(), started + 2);
  // The action waits for a physics step and the test looks only between frames, so it may be seen
  // up to one frame plus 0.02 s after the due time.
  EXPECT_LT(w.Time(), started + 2 + World::kFrame + 0.02f);
}

TEST(CallAfterTime, OneShotActionsRunOnceAndLogTheirErrors) {
  struct Case {
    CallAfterTime::State state;
    const char* sceneName;
    const char* error;
  };
  const Case cases[] = {
      {CallAfterTime::State::OTHER, "", "None of the cases ran in CallAfterTime Script"},
      {CallAfterTime::State::CALLSCENE, "",
       "Please Enter the Scene Name to be loaded In SCENENAME string"},
  };
  // OTHER matches no action and CALLSCENE has an empty name, so each case ends in its own log
  // line. Counting that line shows how often the action ran.
  for (const Case& k : cases) {
    World w;
    auto* c = w.Make("Timer")->AddComponent<CallAfterTime>();
    c->state = k.state;
    c->sceneName = k.sceneName;
    c->DelayTime = 0.5f;
    w.Seconds(0.45);
    EXPECT_EQ(w.CountLines(k.error), 0);
    // Three more seconds are six further delays, enough for a repeating timer to log the line
    // again.
    w.Seconds(3);
    EXPECT_EQ(w.CountLines(k.error), 1) << k.error;
    EXPECT_TRUE(c->methodCalled);
  }
}

TEST(CallAfterTime, CallSceneLoadsTheNamedSceneStraightThroughTheLoader) {
  World w;
  auto* c = w.Make("Timer")->AddComponent<CallAfterTime>();
  // The state is left at its default, which is the scene-loading action.
  c->sceneName = "Other";
  c->DelayTime = 1;
  w.Seconds(0.95);
  EXPECT_FALSE(w.engine().scenes().loading());
  EXPECT_EQ(w.engine().scenes().activeScene()->name, "Game");
  // Carries the clock from 0.95 s to 1.15 s, past the delay and the load. The timer belongs to the
  // scene being replaced, so `c` is not touched from here on.
  w.Seconds(0.2);
  EXPECT_EQ(w.engine().scenes().activeScene()->name, "Other");
  EXPECT_NE(w.engine().Find("Marker"), nullptr);
}

TEST(CallAfterTime, InstantiateNonStopSpawnsEverySecondAtItsCurrentPlace) {
  World w;
  engine::GameObject* spawner = w.Make("Spawner", {1, 0, 0});
  auto* c = spawner->AddComponent<CallAfterTime>();
  c->state = CallAfterTime::State::INSTANTIATE_OBJ_NonStop;
  c->DelayTime = 1;
  c->objToInstantiate = Spark();
  ASSERT_TRUE(c->objToInstantiate);
  w.Seconds(0.95);
  EXPECT_TRUE(Named(w, "Spark").empty());
  w.Seconds(0.1);
  ASSERT_EQ(Named(w, "Spark").size(), 1u);
  // Moved at 1.05 s, between two spawns. The spawns at 1, 2 and 3 s therefore see x = 1, 2 and 3,
  // which shows that the place is read at each spawn and not once at the start.
  spawner->transform()->SetPosition({2, 0, 0});
  w.Seconds(1);
  spawner->transform()->SetPosition({3, 0, 0});
  w.Seconds(1);
  std::vector<engine::GameObject*> sparks = Named(w, "Spark");
  ASSERT_EQ(sparks.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sparks[i]->transform()->position(), Vec3(1.0f + i, 0, 0));
    // Without a parent, earlier sparks stay put when the spawner moves on.
    EXPECT_EQ(sparks[i]->transform()->parent(), nullptr);
  }
}

TEST(DestroyAfterTime, DestroysAfterItsTime) {
  World w;
  engine::GameObject* go = w.Make("Smoke");
  // The time is left at its default of 2 s, which the checks at 1.95 s and 2.05 s enclose.
  go->AddComponent<game::DestroyAfterTime>();
  engine::Ref<engine::GameObject> ref(go);
  w.Seconds(1.95);
  EXPECT_TRUE(ref);
  w.Seconds(0.1);
  EXPECT_FALSE(ref);
}

/// The times (seconds of game time) at which each object's own active flag changed.
struct Change {
  // Index into the list given to Timeline, not an engine id.
  int object;
  bool on;
  float at;
};

// Samples the flags once after each frame, so a switch on and off within one frame goes unnoticed.
// Changes in the same frame are listed by object index. The factor 64 has to match the World's
// frame rate: 5.5 s gives 352 frames.
std::vector<Change> Timeline(World& w, const std::vector<engine::GameObject*>& objs,
                             double seconds) {
  std::vector<Change> out;
  std::vector<bool> was;
  // The starting flags are taken before the first frame, so a switch in that very frame is still
  // recorded.
  for (auto* o : objs) was.push_back(o->activeSelf());
  const int frames = static_cast<int>(seconds * 64);
  for (int f = 0; f < frames; ++f) {
    w.Frames(1);
    for (size_t i = 0; i < objs.size(); ++i)
      if (objs[i]->activeSelf() != was[i]) {
        was[i] = objs[i]->activeSelf();
        out.push_back({static_cast<int>(i), was[i], w.Time()});
      }
  }
  return out;
}

struct PatternCase {
  const char* name;
  TimelyEnableObjects::State state;
  int objects;
  float step;
  std::vector<Change> expected;  // within the first `seconds`
  double seconds;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// PatternCase; failures then show the name instead of raw bytes.
void PrintTo(const PatternCase& c, std::ostream* os) {
  *os << c.name;
}

class Patterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(Patterns, SwitchTheRowOnTheirTimeline) {
  const PatternCase& k = GetParam();
  World w;
  auto* row = w.Make("Row")->AddComponent<TimelyEnableObjects>();
  std::vector<engine::GameObject*> objs;
  for (int i = 0; i < k.objects; ++i) {
    objs.push_back(w.Make("Lamp" + std::to_string(i)));
    // The lamps start dark, so the first recorded change is a switch to on.
    objs.back()->SetActive(false);
    row->objects.emplace_back(objs.back());
  }
  row->state = k.state;
  row->timeToNextStep = k.step;
  std::vector<Change> got = Timeline(w, objs, k.seconds);
  // Catches missing and surplus changes alike, and stops the test before the loop could index past
  // the shorter list.
  ASSERT_EQ(got.size(), k.expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].object, k.expected[i].object) << "change " << i;
    EXPECT_EQ(got[i].on, k.expected[i].on) << "change " << i;
    // One and a half frames of slack, about 0.023 s, because a step can only take effect on a
    // frame boundary.
    EXPECT_NEAR(got[i].at, k.expected[i].at, 1.5 / 64) << "change " << i;
  }
}

// Each window runs beyond the last expected change to catch extras. OneTime ends at 1.5 s but is
// watched until 4 s to show that it does not start over. PingPong lights one lamp at a time and
// returns to lamp 0 at 5 s, and 5.5 s stops short of the next switch. The names become part of the
// test names, so they must be plain alphanumerics.
INSTANTIATE_TEST_SUITE_P(
    TimelyEnableObjects, Patterns,
    ::testing::Values(
        PatternCase{"OneTime",
                    TimelyEnableObjects::State::ONETIME,
                    3,
                    0.5f,
                    {{0, true, 0.5f}, {1, true, 1.0f}, {2, true, 1.5f}},
                    4.0},
        PatternCase{"PingPong",
                    TimelyEnableObjects::State::PINGPONG,
                    2,
                    1.0f,
                    {{0, true, 1}, {0, false, 2}, {1, true, 3}, {1, false, 4}, {0, true, 5}},
                    5.5},
        PatternCase{"EveryFrameAtZero",
                    TimelyEnableObjects::State::ONETIME,
                    3,
                    0.0f,
                    {{0, true, 1.0f / 64}, {1, true, 2.0f / 64}, {2, true, 3.0f / 64}},
                    1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimelyEnableObjects, LoopPatternsPaintEachPassInTheNextColour) {
  const engine::Color red{1, 0, 0}, blue{0, 0, 1};
  World w;
  auto* row = w.Make("Row")->AddComponent<TimelyEnableObjects>();
  std::vector<engine::SpriteRenderer*> sprites;
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* lamp = w.Make("Lamp" + std::to_string(i));
    sprites.push_back(lamp->AddComponent<engine::SpriteRenderer>());
    lamp->SetActive(false);
    row->objects.emplace_back(lamp);
  }
  row->state = TimelyEnableObjects::State::LOOP_ON_OFF;
  row->myColors = {red, blue};
  // A zero step handles one lamp per frame, so with two lamps a pass takes two frames. The colour
  // moves on per pass and not per lamp.
  row->timeToNextStep = 0;
  w.Frames(2);  // pass 1: both on, red
  EXPECT_TRUE(row->objects[1]->activeSelf());
  EXPECT_EQ(sprites[1]->color, red);
  w.Frames(2);  // pass 2: both off, blue
  EXPECT_FALSE(row->objects[1]->activeSelf());
  EXPECT_EQ(sprites[0]->color, blue);
  w.Frames(1);  // pass 3 wraps the colours back to red
  EXPECT_TRUE(row->objects[0]->activeSelf());
  EXPECT_EQ(sprites[0]->color, red);

  // The state changes in the middle of pass 3, and the row carries on from lamp 1 instead of
  // starting again.
  row->state = TimelyEnableObjects::State::LOOP_CHANGECOLOR;
  w.Frames(3);  // lamp 1 of pass 3 (red, on), then pass 4 repaints lamp 0 blue, kept on
  EXPECT_TRUE(row->objects[0]->activeSelf());
  EXPECT_EQ(sprites[0]->color, blue);
  EXPECT_TRUE(w.Errors().empty());
}

TEST(TimelyDisableRender, SwitchesOffASecondAfterEachEnabling) {
  World w;
  engine::GameObject* flash = w.Make("Flash");
  flash->AddComponent<game::TimelyDisableRender>();
  w.Seconds(0.95);
  EXPECT_TRUE(flash->activeSelf());
  w.Seconds(0.1);
  EXPECT_FALSE(flash->activeSelf());
  // The time spent switched off must not count: after re-enabling, the full second runs again.
  w.Seconds(2);
  flash->SetActive(true);
  w.Seconds(0.95);
  EXPECT_TRUE(flash->activeSelf());
  w.Seconds(0.1);
  EXPECT_FALSE(flash->activeSelf());
}

TEST(OnEnableEffectInstantiator, CreatesEachEffectAtItsPlaceAfterTheDelay) {
  World w;
  auto* fx = w.Make("Carrier", {4, 5, 6})->AddComponent<game::OnEnableEffectInstantiator>();
  // The flag picks the place. The first spark, with false, appears at the origin, and the second,
  // with true, at the carrier's position.
  fx->effect = {{Spark(), false}, {Spark(), true}};
  w.Seconds(0.95);
  EXPECT_TRUE(Named(w, "Spark").empty());
  w.Seconds(0.1);
  std::vector<engine::GameObject*> sparks = Named(w, "Spark");
  ASSERT_EQ(sparks.size(), 2u);
  EXPECT_EQ(sparks[0]->transform()->position(), Vec3(0, 0, 0));
  EXPECT_EQ(sparks[1]->transform()->position(), Vec3(4, 5, 6));
  // Two more seconds would reveal a repeat, since the effects come once per enabling.
  w.Seconds(2);
  EXPECT_EQ(Named(w, "Spark").size(), 2u);
}

TEST(TimedBehaviours, NoneAdvancesAtTimeScaleZero) {
  World w;
  engine::GameObject* doomed = w.Make("Doomed");
  doomed->AddComponent<game::DestroyAfterTime>()->time = 0.5f;
  auto* c = w.Make("Timer")->AddComponent<CallAfterTime>();
  c->state = CallAfterTime::State::OTHER;
  c->DelayTime = 0.5f;
  engine::GameObject* lamp = w.Make("Lamp");
  lamp->SetActive(false);
  auto* row = w.Make("Row")->AddComponent<TimelyEnableObjects>();
  row->objects = {lamp};
  row->timeToNextStep = 0.5f;
  engine::GameObject* flash = w.Make("Flash");
  flash->AddComponent<game::TimelyDisableRender>()->disableTime = 0.5f;
  auto* fx = w.Make("Carrier")->AddComponent<game::OnEnableEffectInstantiator>();
  fx->effect = {{Spark(), true}};
  fx->time = 0.5f;
  engine::Ref<engine::GameObject> doomedRef(doomed);

  // Time is frozen before any frame has run, so the behaviours also go through their start-up at
  // scale zero.
  engine::Time::SetTimeScale(0);
  // Counts frames and not game time, which stands still here. It is six times the 0.5 s delay that
  // every behaviour in this test has.
  w.Seconds(3);
  EXPECT_TRUE(doomedRef);
  EXPECT_FALSE(c->methodCalled);
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_TRUE(flash->activeSelf());
  EXPECT_TRUE(Named(w, "Spark").empty());

  engine::Time::SetTimeScale(1);
  // Twice the common delay, so each behaviour must now have acted, and the spark must have come
  // just once.
  w.Seconds(1);
  EXPECT_FALSE(doomedRef);
  EXPECT_TRUE(c->methodCalled);
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_FALSE(flash->activeSelf());
  EXPECT_EQ(Named(w, "Spark").size(), 1u);
}

}  // namespace
}  // namespace prestest
