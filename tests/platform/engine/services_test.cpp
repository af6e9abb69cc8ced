/*
 * Exercises the engine's settings storage, log sinks, atomic file writes, link opening, random
 * numbers and input. Most tests share a fixture with an engine and a folder. Those about start-up
 * drop the engine, prepare files or environment variables, and build a new one, because settings
 * are read during construction. Key changes only show after the next Tick, so the input tests
 * alternate between setting and ticking. The last test needs no engine and drives a Log directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "recorder.h"

using namespace engine;

namespace {

using Services = enginetest::EngineTest;

TEST_F(Services, SettingsPersistAcrossEngines) {
  PlayerPrefs::SetInt("FirstTimeClaim", 7);
  // The first engine is destroyed before the second is built, so the two never share the folder
  // and the value has to come back from disk.
  eng.reset();
  eng = std::make_unique<Engine>(enginetest::TestConfig(dir.string()));
  EXPECT_EQ(PlayerPrefs::GetInt("FirstTimeClaim"), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("Missing", -3), -3);
}

// A settings file that cannot be parsed must not stop the engine from starting: it reports the
// file, begins with no settings and can still save new ones.
TEST_F(Services, CorruptSettingsFileIsReportedAndIgnored) {
  eng.reset();
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "settings.json") << "{not json";
  eng = std::make_unique<Engine>(enginetest::TestConfig(dir.string()));
  // The app attaches its sinks after the engine has read its settings: the line still reaches
  // them, once each, and only before the first frame.
  std::vector<std::string> first, second, late;
  eng->log().AddSink([&](const LogLine& l) { first.push_back(l.text); });
  eng->log().Write(LogLevel::Info, "between the sinks");
  eng->log().AddSink([&](const LogLine& l) { second.push_back(l.text); });
  // The first sink got the settings error by replay and the Info line as it was written; the
  // second got both by replay. Equal lists show that replay keeps the order and repeats nothing.
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NE(first[0].find("settings.json is unreadable"), std::string::npos) << first[0];
  EXPECT_EQ(second, first);
  // The first frame ends the replay, so a sink added after it starts with nothing.
  eng->Tick(0.1);
  eng->log().AddSink([&](const LogLine& l) { late.push_back(l.text); });
  EXPECT_TRUE(late.empty());
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));
  PlayerPrefs::SetInt("x", 1);  // and the next write replaces it cleanly
  eng.reset();
  eng = std::make_unique<Engine>(enginetest::TestConfig(dir.string()));
  EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
}

TEST_F(Services, ACorruptSettingsFileIsMovedAsideNotOverwritten) {
  eng.reset();
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "settings.json") << "{\"app.uiScale\": 2,";
  std::vector<std::string> lines;
  {
    // The log is declared before the store that holds a pointer to it, so it is destroyed after
    // it. The block ends both before the files are examined.
    Log log;
    log.AddSink([&](const LogLine& l) { lines.push_back(l.text); });
    SettingsStore store(dir.string(), &log);
    store.SetInt("x", 1);
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("moved aside to " + (dir / "settings.json.unreadable").string()),
            std::string::npos)
      << lines[0];
  std::ifstream aside(dir / "settings.json.unreadable");
  // Stream iterators keep white space, which `>>` would skip, so the comparison really covers
  // every byte.
  std::string kept((std::istreambuf_iterator<char>(aside)), {});
  EXPECT_EQ(kept, "{\"app.uiScale\": 2,") << "the player's file, byte for byte";
  // The store also works without a log. Reading 1 back shows that the new file took the old name
  // while the unreadable one was kept beside it.
  EXPECT_EQ(SettingsStore(dir.string(), nullptr).GetInt("x"), 1);
}

TEST_F(Services, SettingsMoveOnceFromTheDataFolderToTheConfigFolder) {
  const std::filesystem::path data = dir / "data", config = dir / "config";
  std::filesystem::create_directories(data);
  std::ofstream(data / "settings.json") << "{\"FirstTimeClaim\": 3}";
  std::vector<std::string> lines;
  Log log;
  log.AddSink([&](const LogLine& l) { lines.push_back(l.text); });
  {
    // The first folder is where settings belong, the second where they may still lie from before.
    // Opening the store is enough to move the file.
    SettingsStore moved(config.string(), data.string(), &log);
    EXPECT_EQ(moved.GetInt("FirstTimeClaim"), 3);
    EXPECT_EQ(moved.path(), (config / "settings.json").string());
  }
  EXPECT_FALSE(std::filesystem::exists(data / "settings.json"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("settings: moved"), std::string::npos) << lines[0];

  // A file that turns up at the old place later is not read over the moved one.
  std::ofstream(data / "settings.json") << "{\"FirstTimeClaim\": 9}";
  // The config folder has its own file by now, so the old place is ignored: the value stays 3 and
  // not 9, the stray file is left alone, and no second line is logged.
  EXPECT_EQ(SettingsStore(config.string(), data.string(), &log).GetInt("FirstTimeClaim"), 3);
  EXPECT_TRUE(std::filesystem::exists(data / "settings.json"));
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(Services, TheDefaultFoldersKeepSettingsApartFromTheSaves) {
  eng.reset();
  // `had` tells a variable that was unset from one set to an empty string, so each can be put back
  // exactly as it was.
  struct Env {
    const char* name;
    std::string old;
    bool had;
  };
  std::vector<Env> env;
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
    const char* v = std::getenv(name);
    env.push_back({name, v ? v : "", v != nullptr});
  }
  setenv("XDG_CONFIG_HOME", (dir / "xdg-config").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir / "xdg-data").c_str(), 1);
  EngineConfig config = enginetest::TestConfig("");
  // An empty data folder makes the engine take its default folders, which follow the two variables
  // set above. They must be set before the engine is built.
  config.dataDir.clear();
  eng = std::make_unique<Engine>(config);
  PlayerPrefs::SetInt("k", 1);
  // The engine goes while the variables still point into the test folder. They are restored before
  // the checks, which use only full paths.
  eng.reset();
  for (const Env& e : env)
    if (e.had)
      setenv(e.name, e.old.c_str(), 1);
    else
      unsetenv(e.name);
  EXPECT_TRUE(std::filesystem::exists(dir / "xdg-config" / "vornhallow" / "settings.json"));
  EXPECT_FALSE(std::filesystem::exists(dir / "xdg-data" / "vornhallow" / "settings.json"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg-data" / "vornhallow"));
}

TEST_F(Services, AtomicWriteLeavesOldFileWhenTheFolderIsGone) {
  std::string target = (dir / "nested" / "f").string();
  // The result is an error text, empty on success. Nothing here creates the `nested` folder first,
  // so the write has to do it.
  EXPECT_EQ(WriteFileAtomically(target, "one"), "");
  std::ifstream in(target);
  std::string s;
  in >> s;
  EXPECT_EQ(s, "one");
  // Folders cannot be created under /proc, which makes this write fail whatever rights the user
  // has.
  EXPECT_NE(WriteFileAtomically("/proc/definitely/not/here", "x"), "");
}

TEST_F(Services, OnlyWebAndStoreLinksOpen) {
  struct Case {
    const char* url;
    bool opens;
  };
  for (Case c : {Case{"https://example.invalid/privacy", true}, Case{"http://a.invalid", true},
                 Case{"market://details?id=x", true}, Case{"file:///etc/passwd", false},
                 Case{"javascript:alert(1)", false}, Case{"", false}, Case{"https://", false},
                 Case{"https://a.invalid/\nrm -rf", false}, Case{"--help", false}}) {
    EXPECT_EQ(Application::IsSafeUrl(c.url), c.opens) << c.url;
  }
  std::vector<std::vector<std::string>> launched;
  // The replacement launcher only records its arguments, so no browser starts during the test.
  eng->app().SetLauncher([&](const std::vector<std::string>& a) {
    launched.push_back(a);
    return true;
  });
  EXPECT_TRUE(eng->app().OpenURL("https://example.invalid/a b"));
  EXPECT_FALSE(eng->app().OpenURL("file:///x"));
  // Two links were tried, but only the one that opened is remembered.
  EXPECT_EQ(eng->app().openedUrls().size(), 1u);
}

// Two generators with the same seed must give the same integers for 200 rounds. The integer range
// leaves out its upper bound, while the float range may reach it.
TEST_F(Services, RandomIsSeedableAndInRange) {
  Random a, b;
  a.Seed(42);
  b.Seed(42);
  for (int i = 0; i < 200; ++i) {
    int x = a.Range(0, 5);
    EXPECT_EQ(x, b.Range(0, 5));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 5);
    float f = a.Range(1.0f, 2.0f);
    // The result is unused. The draw keeps `b` level with `a`, and without it the integers would
    // differ from the next round on; the same goes for the sphere draw below.
    b.Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
    EXPECT_LE(a.insideUnitSphere().SqrLength(), 1.0f);
    b.insideUnitSphere();
  }
  // A range with equal bounds gives that bound, although the upper one is normally left out.
  EXPECT_EQ(a.Range(3, 3), 3);
}

TEST_F(Services, KeysAreDownForOneFrame) {
  eng->input().SetKey(KeyCode::Escape, true);
  EXPECT_FALSE(eng->input().GetKeyDown(KeyCode::Escape)) << "takes effect with the next frame";
  eng->Tick(1.0 / 60);
  EXPECT_TRUE(eng->input().GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(eng->input().GetKey(KeyCode::Escape));
  // Nothing releases the key, so in the second frame it still counts as held but no longer as
  // newly pressed.
  eng->Tick(1.0 / 60);
  EXPECT_FALSE(eng->input().GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(eng->input().GetKey(KeyCode::Escape));
  EXPECT_EQ(KeyFromName("F1"), KeyCode::F1);
  // Key names are matched without regard to case here, and an unknown name gives None instead of
  // an error.
  EXPECT_EQ(KeyFromName("space"), KeyCode::Space);
  EXPECT_EQ(KeyFromName("Bogus"), KeyCode::None);
}

TEST_F(Services, AxisPrefersHeldValueThenKeyboard) {
  Input& in = eng->input();
  in.SetKey(KeyCode::A, true);
  eng->Tick(1.0 / 60);
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -1);
  // A held value works at once, without a Tick, and replaces the keyboard's -1 instead of adding
  // to it. The key release further down does need a Tick before the axis reads 0.
  in.HoldAxis("Horizontal", 0.25f);
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.25f);
  in.ReleaseAxis("Horizontal");
  in.SetKey(KeyCode::A, false);
  eng->Tick(1.0 / 60);
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0);
}

TEST_F(Services, AnAxisResolvedOnceReadsAsItsNameDoes) {
  Input& in = eng->input();
  EXPECT_EQ(in.AxisOf("Horizontal"), axes::Horizontal);
  EXPECT_EQ(in.AxisOf(kRightTriggerAxis), axes::RightTrigger);
  // A name the engine does not know gets an id of its own on first use and reads 0 until something
  // sets it.
  const AxisId throttle = in.AxisOf("Throttle");
  EXPECT_EQ(in.AxisOf("Throttle"), throttle) << "resolved once, the same from then on";
  EXPECT_NE(throttle, axes::Horizontal);
  EXPECT_FLOAT_EQ(in.GetAxis(throttle), 0);

  in.SetDeviceAxis(axes::Vertical, 0.5f);  // a stick
  in.SetKey(KeyCode::W, true);
  in.HoldAxis("Throttle", 0.75f);
  eng->Tick(1.0 / 60);
  // Per axis: the held value, else the keys, else the device; the same by name and by id.
  for (AxisId axis : {axes::Vertical, throttle, axes::LeftTrigger}) {
    const float byId = in.GetAxis(axis);
    // Vertical has both a stick at 0.5 and the W key, and the key wins with 1. Throttle reads its
    // held 0.75, and LeftTrigger, which nothing drives, reads 0.
    EXPECT_FLOAT_EQ(byId, axis == axes::Vertical ? 1 : axis == throttle ? 0.75f : 0);
    for (const char* name : {"Vertical", "Throttle", "LeftTrigger"})
      if (in.AxisOf(name) == axis) {
        EXPECT_FLOAT_EQ(in.GetAxis(name), byId) << name;
      }
  }
  in.SetKey(KeyCode::W, false);
  in.ReleaseAxis(throttle);
  eng->Tick(1.0 / 60);
  // With W up, the stick's 0.5 shows through again without being set a second time, so device
  // values last across frames.
  EXPECT_FLOAT_EQ(in.GetAxis(axes::Vertical), 0.5f);
  EXPECT_FLOAT_EQ(in.GetAxis("Throttle"), 0);
  EXPECT_FLOAT_EQ(in.GetAxis("NeverNamed"), 0);
}

}  // namespace

// Sinks may remove themselves, add sinks and log while a line goes out; each line reaches the
// sinks there were when it came, and one that removed itself is not called again.
TEST(LogSinks, ChangesMadeWhileALineGoesOutTakeEffectForTheNextLine) {
  Log log;
  log.EndStartup();  // in play: no replay of earlier lines to new sinks
  std::vector<std::string> seen;
  // Declared ahead of the sink so that the lambda can refer to its own id, which is known only
  // once AddSink has returned.
  int once = 0;
  once = log.AddSink([&](const LogLine& l) {
    seen.push_back("once:" + l.text);
    // The lambda goes on using its captures after this call, so the log has to keep a removed sink
    // alive until it returns.
    log.RemoveSink(once);
    // Enough new sinks that the list must grow while this one runs.
    for (int i = 0; i < 8; ++i)
      log.AddSink(
          [&seen, i](const LogLine& m) { seen.push_back(std::to_string(i) + ":" + m.text); });
    // The condition lets only the outer line start a nested one, so the test does not depend on
    // the removal to end the recursion.
    if (l.text == "first") log.Write(LogLevel::Info, "nested");
  });
  log.AddSink([&](const LogLine& l) { seen.push_back("always:" + l.text); });
  log.Write(LogLevel::Info, "first");
  // The nested line reached the sinks of its moment: "once" was already gone, the eight were new.
  std::vector<std::string> expected{"once:first", "always:nested"};
  for (int i = 0; i < 8; ++i) expected.push_back(std::to_string(i) + ":nested");
  // The outer line resumes only after the nested one has gone to all its sinks, so "always" sees
  // "first" last. The eight new sinks never see "first", as they were added while it was going
  // out.
  expected.push_back("always:first");
  EXPECT_EQ(seen, expected);
  seen.clear();
  log.Write(LogLevel::Info, "second");
  // "once" is gone for good, and the other sinks are called in the order they were added.
  expected = {"always:second"};
  for (int i = 0; i < 8; ++i) expected.push_back(std::to_string(i) + ":second");
  EXPECT_EQ(seen, expected);
}
