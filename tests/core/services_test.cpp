// Analytics events, the reminder due time and the on-screen debug log.
#include "core/analytics_service.h"
#include "core/level_links.h"
#include "core_world.h"
#include "platform/ui/text.h"

namespace {

using coretest::CoreWorld;
using engine::analytics::EventKind;
using engine::analytics::ProgressionStatus;

/// Stands in for the level run until the level code provides it.
class FakeGameplayScript : public engine::Behaviour, public game::LevelRun {
  VH_COMPONENT(FakeGameplayScript)
 public:
  // Read when an event is sent, so a test picks the scene kind by setting it before the call: true
  // adds the level part to the event, false leaves the mode part alone.
  bool islevelsScene = true;
  bool IsLevelsScene() const override { return islevelsScene; }
};

class Services : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake belongs to this test and not to the game, so the fixture registers it itself, ahead
    // of any `AddComponent` for it.
    engine::Registry::Get().Component<FakeGameplayScript>();
    w.Launch(0);
    w.Frames(1);
    gm = game::Toolbox::GameManager();
    ASSERT_NE(gm, nullptr);
    // Design events are dropped when offline, so the device is pinned online here and the results
    // don't depend on the network of the machine. Tests of the offline rule switch it back
    // themselves.
    game::AnalyticsService::Get().reachability().SetOverride(true);
  }
  // Puts a new run in the GameplayScript slot that the level events read. A second call replaces
  // what the slot holds but leaves the earlier object in the world.
  FakeGameplayScript* PublishLevelRun(bool islevelsScene) {
    auto* run = w.eng().CreateGameObject("Gameplay")->AddComponent<FakeGameplayScript>();
    run->islevelsScene = islevelsScene;
    game::Toolbox::Set_GameplayScript(run);
    return run;
  }
  // Returns a copy of the queue as it stands now, so a test calls it again after each action to
  // see new events.
  std::vector<engine::analytics::QueuedEvent> Events() {
    return game::AnalyticsService::Get().sdk().QueuedEvents();
  }

  CoreWorld w;
  game::GameManager* gm = nullptr;
};

TEST_F(Services, LevelEventsCarryModeAndLevelOnlyInALevelsScene) {
  struct Case {
    bool islevelsScene;
    int mode, level;
    void (*op)(game::GameManager&);
    const char* line;
    ProgressionStatus status;
    std::vector<std::string> parts;
  };
  // The part list is the point of each row: mode 1 and level 4 give "Mode_1" and "_Level_4" in a
  // levels scene, but "Mode_1" alone outside one, even though a level is still selected.
  const Case cases[] = {
      {true,
       0,
       0,
       [](game::GameManager& g) { g.Analytics_LevelStart(); },
       "Analytics_Start",
       ProgressionStatus::kStart,
       {"Mode_0", "_Level_0"}},
      {true,
       1,
       4,
       [](game::GameManager& g) { g.Analytics_LevelComplete(); },
       "Analytics_Complete",
       ProgressionStatus::kComplete,
       {"Mode_1", "_Level_4"}},
      {true,
       1,
       12,
       [](game::GameManager& g) { g.Analytics_LevelFail(); },
       "Analytics_Fail",
       ProgressionStatus::kFail,
       {"Mode_1", "_Level_12"}},
      {false,
       1,
       4,
       [](game::GameManager& g) { g.Analytics_LevelStart(); },
       "Analytics_Start",
       ProgressionStatus::kStart,
       {"Mode_1"}},
      {false,
       0,
       7,
       [](game::GameManager& g) { g.Analytics_LevelFail(); },
       "Analytics_Fail",
       ProgressionStatus::kFail,
       {"Mode_0"}},
  };
  // Level events go out whether or not the device is online.
  game::AnalyticsService::Get().reachability().SetOverride(false);
  // The launch may have queued events of its own, so the count starts from what is there and each
  // case must add exactly one.
  size_t seen = Events().size();
  for (const Case& c : cases) {
    PublishLevelRun(c.islevelsScene);
    game::Toolbox::DB()->prefs.LastSelectedMode() = c.mode;
    game::Toolbox::DB()->prefs.LastSelectedLevel() = c.level;
    // A plain function rather than a member pointer: GCC's vptr sanitizer misreads `->*`.
    c.op(*gm);
    EXPECT_TRUE(w.Logged(std::string("<color=yellow> LOG -> </color>") + c.line)) << c.line;
    auto events = Events();
    ASSERT_EQ(events.size(), seen + 1) << c.line;
    seen = events.size();
    EXPECT_EQ(events.back().kind, EventKind::kProgression);
    EXPECT_EQ(events.back().status, c.status);
    EXPECT_EQ(events.back().parts, c.parts);
  }
}

// The fixture publishes no run, so the slot is empty here. The throw has to come before anything
// is queued, or a half-described event would go out.
TEST_F(Services, LevelEventWithoutALevelRunStopsWithAnErrorAndSendsNothing) {
  size_t before = Events().size();
  EXPECT_THROW(gm->Analytics_LevelStart(), std::runtime_error);
  EXPECT_EQ(Events().size(), before);
}

TEST_F(Services, ASlotReadAsATypeItsComponentIsNotReadsEmpty) {
  FakeGameplayScript* run = PublishLevelRun(false);
  EXPECT_EQ(game::Toolbox::GameplayScript<FakeGameplayScript>(), run);
  // LevelRun is the second base of the fake, so its address can differ from that of the object.
  // The expected pointer is therefore converted the same way before comparing.
  EXPECT_EQ(game::Toolbox::GameplayScript<game::LevelRun>(), static_cast<game::LevelRun*>(run));
  EXPECT_EQ(game::Toolbox::GameplayScript<coretest::FillProbe>(), nullptr);
  game::Toolbox::Set_HudListner(run);  // the wrong component in the HUD's slot
  EXPECT_EQ(game::Toolbox::HUDListner<coretest::FillProbe>(), nullptr);
  // The slot is emptied again; a bare `nullptr` gives the template no type to deduce, hence the
  // explicit one.
  game::Toolbox::Set_HudListner<engine::Component>(nullptr);
  // A level event reads the run through its interface, so a run that is no LevelRun is missing.
  game::Toolbox::Set_GameplayScript(
      w.eng().CreateGameObject("NotARun")->AddComponent<coretest::FillProbe>());
  EXPECT_THROW(gm->Analytics_LevelStart(), std::runtime_error);
}

TEST_F(Services, DesignIdsTurnSpacesIntoUnderscoresAndAreDroppedOffline) {
  // The double space checks that each space is replaced on its own: two spaces become two
  // underscores and are not merged into one.
  gm->Analytics_Design("Review Pressed  twice");
  auto events = Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, EventKind::kDesign);
  EXPECT_EQ(events.back().id, "Review_Pressed__twice");
  EXPECT_TRUE(
      w.Logged("<color=yellow> LOG -> </color>AnalyticEvent_Design = (Review_Pressed__twice)"));

  game::AnalyticsService::Get().reachability().SetOverride(false);
  // Counted after going offline, so the comparison below covers the second design call alone: it
  // must add neither an event nor a log line.
  size_t lines = w.lines().size();
  gm->Analytics_Design("Pressed_Share");
  EXPECT_EQ(Events().size(), events.size());
  EXPECT_EQ(w.lines().size(), lines);
  EXPECT_FALSE(gm->IsNetworkAvailable());
}

TEST_F(Services, NotificationDueTimeMovesOnlyOnceItIsDue) {
  using game::DateTime;
  const DateTime due = DateTime::FromCalendar(2026, 5, 1, 12, 0, 0, game::DateTimeKind::Local);
  game::Toolbox::DB()->prefs.LastNotificationFireTime() = due;
  {
    // One second early is the nearest miss: the stored time must stay put and nothing may be
    // logged.
    coretest::FixedNow now(due.AddSeconds(-1));
    size_t lines = w.lines().size();
    gm->NotificationHandling();
    EXPECT_EQ(game::Toolbox::DB()->prefs.LastNotificationFireTime(), due);
    EXPECT_EQ(w.lines().size(), lines);
  }
  // The first call falls exactly on the due time, which already counts as due; the second comes 30
  // hours late.
  for (DateTime call : {due, due.AddHours(30)}) {
    coretest::FixedNow now(call);
    // The first pass moved the stored time on by 24 hours. Without this reset the second call
    // would be only 6 hours late instead of 30.
    game::Toolbox::DB()->prefs.LastNotificationFireTime() = due;
    gm->NotificationHandling();
    DateTime next = game::Toolbox::DB()->prefs.LastNotificationFireTime();
    // The next time counts from the call and not from the old due time: the late call gives due +
    // 54 h, where counting from the old time would give due + 24 h, already past.
    EXPECT_EQ(next.Ticks() - call.Ticks(), DateTime::kTicksPerDay);
    EXPECT_TRUE(w.Logged("<color=yellow> LOG -> </color>NEW_Notification = " + next.ToString()));
  }
}

TEST_F(Services, DebugLogIsARingOfLinesWithTheNewestYellow) {
  std::vector<engine::Text*> lines;
  for (int i = 0; i < 5; ++i) {
    lines.push_back(w.eng().CreateGameObject("Line")->AddComponent<engine::Text>());
    gm->debugTxt.emplace_back(lines.back());
  }
  gm->Set_DebugLog("ignored");  // showDebug is off
  EXPECT_EQ(gm->debugCursor, 0);
  for (auto* l : lines) EXPECT_EQ(l->text, "");

  gm->showDebug = true;
  for (int i = 1; i <= 6; ++i) gm->Set_DebugLog("m" + std::to_string(i));
  EXPECT_EQ(gm->debugCursor, 1);
  const char* expected[] = {"m6", "m2", "m3", "m4", "m5"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(lines[i]->text, expected[i]);
    EXPECT_EQ(lines[i]->color, i == 0 ? engine::Color::Yellow() : engine::Color::White()) << i;
  }
  // A cursor past the lines stops the step and leaves every line as it was.
  gm->debugCursor = 5;
  // With five lines the valid cursors are 0 to 4. The throw has to precede any recolouring,
  // otherwise m6 would lose its yellow with no newer line to take it.
  EXPECT_THROW(gm->Set_DebugLog("m7"), std::out_of_range);
  EXPECT_EQ(lines[0]->text, "m6");
  EXPECT_EQ(lines[0]->color, engine::Color::Yellow());
}

TEST_F(Services, DebugPanelShowsAndHides) {
  engine::GameObject* panel = w.eng().CreateGameObject("DebugCanvas");
  gm->debugCanvas = panel;
  gm->DebugLogs_Status(false);
  EXPECT_FALSE(panel->activeSelf());
  gm->DebugLogs_Status(true);
  EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
