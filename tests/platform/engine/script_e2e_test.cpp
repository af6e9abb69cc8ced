// The game executable, headless, running a script on the fixture scene to its dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// The status stays -1 when the process could not be started or did not exit normally, so it cannot
// be mistaken for a real exit code.
struct GameRun {
  int status = -1;
  std::string out;
};

// The arguments go through the shell, so they must already be valid shell words. Error output is
// merged into `out`, because the tests look for messages without caring which stream carried them.
GameRun RunGame(const std::string& args) {
  GameRun r;
  std::string cmd = std::string(VH_GAME_EXE) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // The pipe is read to its end before this call. A child that still had output to write into a
  // full pipe would otherwise never exit.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class ScriptEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the folder, so tests running side by side do not delete
    // each other's files.
    dir =
        std::filesystem::temp_directory_path() /
        ("vh-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was killed leaves its folder behind, and an old dump.json there could pass for a
    // new one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Script(const std::string& text) {
    std::string path = (dir / "steps.txt").string();
    std::ofstream(path) << text;
    return path;
  }
  // At a fixed 50 frames per second each frame is 0.02 s of game time, which makes the frame and
  // time values in the dump exact.
  std::string Args(const std::string& script) {
    return "--headless --fps 50 --seed 7 --assets " + std::string(VH_FIXTURES_DIR) +
           "/engine --data-dir " + (dir / "data").string() + " --script " + script;
  }
  std::filesystem::path dir;
};

TEST_F(ScriptEndToEnd, RunsTheScriptAndItsDumpShowsTheFixtureObjects) {
  const std::string dump = (dir / "dump.json").string();
  GameRun r = RunGame(Args(Script("until Door 1\nframes 5\nwait 0.1\ndump " + dump + "\nquit\n")));
  ASSERT_EQ(r.status, 0) << r.out;
  std::ifstream in(dump);
  ASSERT_TRUE(in) << r.out;
  auto d = nlohmann::json::parse(in);
  EXPECT_EQ(d["scene"], (nlohmann::json{{"buildIndex", 0}, {"name", "Start"}}));
  // The `until Door 1` step must have used no frame, since 5 + 0.1 x 50 already makes 10. The time
  // below is 10 x 0.02 = 0.2.
  EXPECT_EQ(d["frame"], 10) << "5 frames, then 0.1 s at 50 frames per second";
  EXPECT_EQ(d["time"], 0.2);

  // The map sorts by path, so the list below is in name order and says nothing about the order of
  // the dump.
  std::map<std::string, nlohmann::json> byPath;
  for (auto& o : d["objects"]) byPath[o["path"]] = o;
  std::vector<std::string> paths;
  for (auto& [p, o] : byPath) paths.push_back(p);
  // Beside the fixture's objects: the game's autopilot and replay recorder, which live for the
  // app run.
  EXPECT_EQ(paths, (std::vector<std::string>{"AutopilotDriver", "Camera", "ReplayDirector", "World",
                                             "World/Crate A", "World/Crate A/Lid", "World/Door",
                                             "World/Hidden", "World/Hidden/Lamp"}));
  EXPECT_EQ(byPath["World/Door"]["tag"], "Finish");
  EXPECT_EQ(byPath["World/Door"]["position"], nlohmann::json({0, 0, 5}));
  EXPECT_EQ(byPath["World/Door"]["rotation"], nlohmann::json({0, 90, 0}));
  EXPECT_EQ(byPath["World/Crate A/Lid"]["position"], nlohmann::json({2, 2, 0}))
      << "the nested template's scale lifts its lid";
  EXPECT_EQ(byPath["World/Hidden/Lamp"]["active"], false);
  EXPECT_EQ(byPath["Camera"]["components"][0]["type"], "Transform");
}

TEST_F(ScriptEndToEnd, AFailingStepPrintsOneScriptErrorLineAndExitsTwo) {
  // Lamp does exist in the scene, but the test above shows it as inactive, and `until` waits for
  // an active object.
  GameRun r = RunGame(Args(Script("frames 2\nuntil Lamp 0.1\n")));
  EXPECT_EQ(r.status, 2) << r.out;
  // The newline put in front lets the search demand the start of a line even when the error is the
  // very first output.
  EXPECT_NE(("\n" + r.out)
                .find("\nscript error: " + (dir / "steps.txt").string() +
                      ":2: until Lamp 0.1: no active object 'Lamp' after 0.1 s\n"),
            std::string::npos)
      << r.out;
}

TEST_F(ScriptEndToEnd, LogLinesCarryFrameAndTimeAndMissingScenesFail) {
  GameRun r = RunGame("--headless --frames 3 --assets " + (dir / "nowhere").string() +
                      " --data-dir " + (dir / "data").string());
  EXPECT_EQ(r.status, 1);
  // A reverse search limited to position 0 is a "starts with" test: the error must be the first
  // thing printed, stamped with frame 0. Failures to start exit with 1, a failed script step with
  // 2.
  EXPECT_EQ(r.out.rfind("[f=0 t=0.000] error: ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("build.json: cannot open"), std::string::npos) << r.out;

  GameRun bad = RunGame("--fps fast");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("--fps expects a number"), std::string::npos) << bad.out;
}

}  // namespace
