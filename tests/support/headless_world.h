#pragma once
// A whole engine for one test: a temporary data folder (removed afterwards), a fixed frame
// time, the real scene and template loading, pointer touches through the same hooks as the
// script runner, keys and axes, and the log lines written so far.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace vhtest {

class HeadlessWorld {
 public:
  struct Options {
    /// Empty: the game's assets folder.
    std::string assetsDir;
    double fps = 60;
    unsigned long long seed = 1;
    /// Fills the registry; the engine's own types are always registered.
    std::function<void()> registerTypes;
    /// Adds engine systems right after the engine is made (the game's own set for whole-game
    /// tests: game::InstallGameSystems).
    std::function<void(engine::Engine&)> installSystems;
    /// A restart: the files of this data folder (another world's dataDir()) are copied into the
    /// new one before the engine starts, so the saves and the settings read as they were left.
    std::string restartFrom;
  };

  HeadlessWorld();
  explicit HeadlessWorld(Options options);
  ~HeadlessWorld();
  HeadlessWorld(const HeadlessWorld&) = delete;
  HeadlessWorld& operator=(const HeadlessWorld&) = delete;

  engine::Engine& engine() { return *engine_; }
  const std::string& dataDir() const { return dataDir_; }
  double frameTime() const { return 1.0 / fps_; }

  // Content ------------------------------------------------------------------------------
  /// Loads scene `buildIndex` of the assets' build.json at once (false and an error line if not).
  bool LoadScene(int buildIndex);
  /// Builds the template file at `path` (a file name, or relative to tests/fixtures) into the
  /// active scene; its root, or null (with an error line).
  engine::GameObject* LoadFixture(const std::string& path);
  /// Instantiates the resource template at `resourcePath` ("Menues/Pause").
  engine::GameObject* Spawn(const std::string& resourcePath);

  // Time ---------------------------------------------------------------------------------
  void StepFrames(int frames);
  /// Whole frames until at least `seconds` of the simulated (unscaled) clock have passed.
  void StepSeconds(double seconds);
  /// Steps until `done` holds (checked before each frame); false after `maxSeconds`.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds = 30);

  // Touches, keys, axes ------------------------------------------------------------------
  /// The active object named `name` (or "@Method", see script_hooks.h).
  engine::GameObject* Find(const std::string& name);
  ::testing::AssertionResult Press(const std::string& name);
  ::testing::AssertionResult Release(const std::string& name);
  ::testing::AssertionResult Click(const std::string& name);
  /// Key changes take effect at the start of the next frame.
  void HoldKey(engine::KeyCode key);
  void ReleaseKey(engine::KeyCode key);
  /// Down for one frame, then up (steps two frames).
  void TapKey(engine::KeyCode key);
  void SetAxis(const std::string& name, float value);
  void ReleaseAxis(const std::string& name);

  // Output -------------------------------------------------------------------------------
  const std::vector<engine::LogLine>& log() const { return lines_; }
  /// Lines that contain `text`.
  int CountLines(std::string_view text) const;
  ::testing::AssertionResult HasLine(std::string_view text) const;
  ::testing::AssertionResult HasNoLine(std::string_view text) const;
  /// Fails listing them when any error line was written.
  ::testing::AssertionResult HasNoErrors() const;
  void ClearLog() { lines_.clear(); }
  nlohmann::json Dump();

 private:
  std::string LogText() const;
  std::string dataDir_;
  double fps_;
  std::vector<engine::LogLine> lines_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace vhtest
