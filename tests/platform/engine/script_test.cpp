// The script runner and the dump, in process on the fixture scenes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "loader_world.h"
#include "platform/engine/dump.h"
#include "platform/engine/script_hooks.h"
#include "platform/engine/script_runner.h"

using namespace engine;
using loadertest::Calls;
using loadertest::Panel;

namespace {

class ScriptTest : public ::testing::Test {
 protected:
  // The list is emptied before the scene loads, because the Awake entries of that load are part of
  // what the first test expects.
  void SetUp() override {
    Calls().clear();
    ASSERT_TRUE(world.LoadScene(1));  // Scenes/Panels: Menu/Play and a Popup
  }
  /// Runs `text` to its end like the headless app does; the final status.
  ScriptRunner::Status Run(const std::string& text, int maxFrames = 10000) {
    if (!runner.LoadText(text, "s.txt", nullptr)) return ScriptRunner::Status::Failed;
    for (int i = 0; i < maxFrames; ++i) {
      auto st = runner.Poll();
      if (st != ScriptRunner::Status::Running) return st;
      world.StepFrames(1);
    }
    return ScriptRunner::Status::Running;
  }
  vhtest::HeadlessWorld world{loadertest::FixtureWorld()};
  // The runner works on the world's engine, so it is declared after the world and destroyed before
  // it.
  ScriptRunner runner{world.engine()};
};

// The script fails on purpose at its last step, which shows in one run that earlier steps took
// effect, that the error counts lines from 1, and that the trailing comment is left out of the
// quoted step.
TEST_F(ScriptTest, StepsDriveTheGameOnTheSimulatedClock) {
  const std::string dump = world.dataDir() + "/d.json";
  Time::SetTimeScale(0);  // waits follow the unscaled clock, so a paused game still moves on
  auto st =
      Run("until Menu 1\n"
          "click Play          # the fallback invokes its onClick\n"
          "click @OnPress_Close\n"
          "wait 0.5\n"
          "frames 3\n"
          "key down Space\n"
          "axis Horizontal -1\n"
          "until :Helper 0.1   # nothing carries a Helper\n");
  EXPECT_EQ(st, ScriptRunner::Status::Failed);
  EXPECT_EQ(runner.error(),
            "script error: s.txt:8: until :Helper 0.1: no active object ':Helper' after 0.1 s");
  // The first five entries come from loading the scene. The last two are the clicks: Play by
  // object name, then the close button found through the method its event calls.
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"Menu.Awake", "Play.Awake", "Popup.Awake", "Message.Awake",
                                      "Close.Awake", "Menu.Say(play)", "Popup.OnPress_Close"}));
  // At 60 frames per second, `wait 0.5` takes 30 frames, `frames 3` takes 3 and the failed 0.1 s
  // wait takes 6. The clicks and the input steps take none.
  EXPECT_EQ(world.engine().frameCount(), 30 + 3 + 6);
  // Input set by a script stays in force after the script has ended, so the second script has to
  // let go of the key itself.
  EXPECT_TRUE(world.engine().input().GetKey(KeyCode::Space));
  EXPECT_FLOAT_EQ(world.engine().input().GetAxis("Horizontal"), -1);

  Time::SetTimeScale(1);
  ScriptRunner second(world.engine());
  ASSERT_TRUE(
      second.LoadText("key up Space\ndump " + dump + "\nquit\nclick Nobody\n", "t.txt", nullptr));
  // A single poll runs the key step, the dump and `quit`, since none of them needs a frame. The
  // click on Nobody after `quit` would fail if it were reached.
  EXPECT_EQ(second.Poll(), ScriptRunner::Status::Finished) << "quit ends the script";
  std::ifstream in(dump);
  ASSERT_TRUE(in);
  auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["scene"]["name"], "Panels");
}

// The frame counts tell a step that waited from one refused at once: 0.5 s is 30 frames and 0.25 s
// is 15. `wait 1` followed by an unknown step shows 0 frames, so the whole script is checked
// before its first step runs. Blank lines and comment lines still count towards the line number,
// and a byte order mark at the start is skipped.
TEST_F(ScriptTest, FailingStepsNameFileLineAndReason) {
  struct Case {
    const char* script;
    const char* error;
    long long frames;  // frames the run took before failing
  };
  const Case cases[] = {
      {"until Ghost 0.5",
       "script error: s.txt:1: until Ghost 0.5: no active object 'Ghost' after 0.5 s", 30},
      {"gone Menu 0.25",
       "script error: s.txt:1: gone Menu 0.25: still an active object 'Menu' after 0.25 s", 15},
      {"\n# only a comment\nclick Nobody",
       "script error: s.txt:3: click Nobody: no active object named 'Nobody'", 0},
      {"click @Missing",
       "script error: s.txt:1: click @Missing: no active object has an event that calls Missing",
       0},
      {"release Menu", "script error: s.txt:1: release Menu: 'Menu' has no onPointerUp event", 0},
      {"wait 1\njump 3", "script error: s.txt:2: jump 3: unknown step 'jump'", 0},
      {"key down Bogus", "script error: s.txt:1: key down Bogus: unknown key 'Bogus'", 0},
      {"wait soon", "script error: s.txt:1: wait soon: expected seconds", 0},
      {"click \"Play", "script error: s.txt:1: click \"Play: unterminated quote", 0},
      {"frames 1e19",
       "script error: s.txt:1: frames 1e19: expected a frame count from 0 to 9007199254740992", 0},
      {"\xEF\xBB\xBFwait 0\nscreenshot /nonexistent-folder/x.png",
       "script error: s.txt:2: screenshot /nonexistent-folder/x.png: cannot write", 0},
  };
  // A renderer that cannot write the file, as a real one answers for a missing folder.
  world.engine().scriptHooks().screenshot = [](const std::string&, std::string* why) {
    *why = "cannot write";
    return ScreenshotOutcome::kFailed;
  };
  // The destructor takes the hook out again however the test body is left.
  struct Unhook {
    Engine& engine;
    ~Unhook() { engine.scriptHooks().screenshot = nullptr; }
  } unhook{world.engine()};
  for (const Case& c : cases) {
    // One world and one runner serve all the cases, so frames are measured as a difference, and
    // each load has to replace the script and the error of the case before.
    long long before = world.engine().frameCount();
    EXPECT_EQ(Run(c.script), ScriptRunner::Status::Failed) << c.script;
    EXPECT_EQ(runner.error(), c.error);
    EXPECT_EQ(world.engine().frameCount() - before, c.frames) << c.script;
  }
  EXPECT_EQ(ScriptRunner::kFailureExitCode, 2);
}

TEST_F(ScriptTest, AFileThatIsNoRegularFileIsRefusedAndNoRendererOnlyWarns) {
  std::string error;
  EXPECT_FALSE(runner.LoadFile(world.dataDir(), &error)) << "a folder is no script";
  EXPECT_EQ(error, "script error: " + world.dataDir() +
                       ": is a folder, not a regular file; it was not read");
  // Opening a FIFO for reading normally blocks until someone writes to it. The loader must
  // therefore find out what the path is without such an open, or this test would hang.
  ASSERT_EQ(::mkfifo((world.dataDir() + "/fifo").c_str(), 0600), 0);
  EXPECT_FALSE(runner.LoadFile(world.dataDir() + "/fifo", &error)) << "returns without a writer";
  EXPECT_NE(error.find("is a FIFO"), std::string::npos) << error;

  std::vector<std::string> warnings;
  world.engine().log().AddSink([&](const LogLine& l) {
    if (l.level == LogLevel::Warning) warnings.push_back(l.text);
  });
  // No screenshot hook is installed here. The step is skipped with a warning and the script goes
  // on to its end, unlike the hook that reports kFailed in the test above.
  EXPECT_EQ(Run("screenshot a.png\nframes 2"), ScriptRunner::Status::Finished);
  EXPECT_EQ(warnings, std::vector<std::string>{
                          "script: screenshot skipped: no renderer to take a screenshot"});
}

// The tap spans two polls. The first presses the key, which the next frame sees as down; the
// second releases it and moves on to `gone`, and the frame after that sees it as up.
TEST_F(ScriptTest, KeyTapIsDownForExactlyOneFrameAndGoneWaitsForTheObjectToGo) {
  ASSERT_TRUE(runner.LoadText("key tap Escape\ngone Popup 1\n", "s.txt", nullptr));
  Input& input = world.engine().input();
  EXPECT_EQ(runner.Poll(), ScriptRunner::Status::Running);
  world.StepFrames(1);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_EQ(runner.Poll(), ScriptRunner::Status::Running) << "now waiting for Popup to go";
  world.StepFrames(1);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(input.GetKey(KeyCode::Escape));
  // Five more frames stay far below the one second that `gone` allows, so the step must still be
  // waiting and not have failed.
  world.StepFrames(5);
  EXPECT_EQ(runner.Poll(), ScriptRunner::Status::Running);
  // No frame is stepped between this call and the poll, so the step has to notice the pending
  // destruction itself.
  world.engine().Destroy(world.Find("Popup"));
  EXPECT_EQ(runner.Poll(), ScriptRunner::Status::Finished)
      << "an object on its way out counts as gone";
}

TEST_F(ScriptTest, PointerStepsUseTheInstalledHooks) {
  std::vector<std::string> seen;
  // These hooks are shared by the whole process. They are put back right after the run, because
  // the lambdas below refer to a local vector and later tests expect the fallback.
  WidgetHooks saved = WidgetHooks::Shared();
  WidgetHooks::Shared().click = [&](GameObject& go, std::string*) {
    seen.push_back("click " + go.name);
    return true;
  };
  WidgetHooks::Shared().press = [&](GameObject& go, std::string*) {
    seen.push_back("press " + go.name);
    return true;
  };
  auto st = Run("press Menu\nclick Play\nscreenshot shot.png\n");
  WidgetHooks::Shared() = saved;
  EXPECT_EQ(st, ScriptRunner::Status::Finished);
  EXPECT_EQ(seen, (std::vector<std::string>{"press Menu", "click Play"}));
  // Without a hook, clicking Play calls Menu.Say(play), as the first test shows. Its absence here
  // means the click went to the hook alone.
  EXPECT_FALSE(std::count(Calls().begin(), Calls().end(), "Menu.Say(play)"))
      << "the hook replaces the fallback";
  EXPECT_TRUE(world.HasLine("script: screenshot skipped: no renderer to take a screenshot"));
}

// The test changes one thing of each kind the dump reports, namely placement, tag, persistence,
// enabled and active flags, time scale and audio, then finds each at a fixed index in the object
// list.
TEST_F(ScriptTest, DumpListsEveryObjectWithItsStateAndEvents) {
  GameObject* keeper = world.engine().CreateGameObject("Keeper");
  keeper->transform()->SetPosition(Vec3(1, 2, 3));
  keeper->transform()->SetEulerAngles(Vec3(0, 90, 0));
  keeper->tag = "GameController";
  keeper->DontDestroyOnLoad();
  world.Find("Close")->GetComponent<Panel>()->set_enabled(false);
  world.Find("Message")->SetActive(false);
  // The callback is looked up by the component's type name, which is what makes the cast to Panel
  // valid.
  RegisterDumpState("Panel", [](const Component& c) {
    return nlohmann::json{{"title", static_cast<const Panel&>(c).title}};
  });
  SetDumpAudioProvider([] { return DumpAudioState{0.5f, true}; });
  Time::SetTimeScale(0.5f);
  world.StepFrames(2);

  nlohmann::json d = world.Dump();
  // Both registrations are made through free functions and not through this world, so they are
  // undone as soon as the dump is taken. Registering null removes an entry.
  RegisterDumpState("Panel", nullptr);
  SetDumpAudioProvider(nullptr);
  EXPECT_EQ(d["scene"], (nlohmann::json{{"buildIndex", 1}, {"name", "Panels"}}));
  EXPECT_EQ(d["timeScale"], 0.5);
  EXPECT_EQ(d["audio"], (nlohmann::json{{"volume", 0.5}, {"paused", true}}));
  EXPECT_EQ(d["frame"], 2);

  std::vector<std::string> paths;
  for (auto& o : d["objects"]) paths.push_back(o["path"]);
  EXPECT_EQ(paths, (std::vector<std::string>{"Keeper", "Menu", "Menu/Play", "Popup",
                                             "Popup/Message", "Popup/Close"}))
      << "persistent objects first, then the scene, depth first";
  // Indexes here and below follow the path list above: 0 is Keeper, 1 Menu, 2 Play, 4 Message and
  // 5 Close.
  auto& keep = d["objects"][0];
  EXPECT_EQ(keep["scene"], "DontDestroyOnLoad");
  EXPECT_EQ(keep["tag"], "GameController");
  EXPECT_EQ(keep["position"], nlohmann::json({1, 2, 3}));
  EXPECT_EQ(keep["rotation"], nlohmann::json({0, 90, 0}));
  EXPECT_EQ(keep["components"], nlohmann::json::parse(R"([{"type": "Transform"}])"));

  auto& play = d["objects"][2];
  EXPECT_EQ(play["active"], true);
  // Component 0 is the Transform, so the panel is at index 1.
  EXPECT_EQ(play["components"][1]["type"], "Panel");
  EXPECT_EQ(play["components"][1]["enabled"], true);
  // Events are listed by the names of the methods they call. An event without bindings still
  // appears, as an empty array.
  EXPECT_EQ(play["components"][1]["events"]["onClick"], nlohmann::json({"Say"}));
  EXPECT_EQ(play["components"][1]["events"]["onPointerDown"], nlohmann::json::array());
  EXPECT_EQ(d["objects"][1]["components"][1]["state"]["title"], "menu");
  EXPECT_EQ(d["objects"][4]["active"], false);
  EXPECT_EQ(d["objects"][5]["components"][1]["enabled"], false);

  SetDumpAudioProvider(nullptr);
  EXPECT_EQ(world.Dump()["audio"], (nlohmann::json{{"volume", 1}, {"paused", false}}))
      << "without an audio layer";
}

}  // namespace
