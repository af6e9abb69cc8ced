/*
 * Runs the game from its options to an exit code. RunApp merges a replay's settings into the
 * options, finds the assets, then sets up engine, log, game systems, replay, autopilot and script
 * before loading the first scene and checking the requested level and mode. Control then passes to
 * the window loop set through SetWindowLoop, or to RunHeadless, which ticks with a fixed time
 * step. The setup order matters: types are registered before scenes load, and the log opens before
 * the systems that may write to it.
 */
#include "app/app_main.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "app/app_log.h"
#include "app/asset_paths.h"
#include "app/game_systems.h"
#include "autopilot/autopilot_driver.h"
#include "core/content_count.h"
#include "core/game_manager.h"
#include "core/toolbox.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/script_hooks.h"
#include "platform/engine/script_runner.h"
#include "platform/render/scene/headless_capture.h"
#include "progress/db.h"
#include "replay/input_track.h"
#include "replay/replay_director.h"

namespace game {

namespace {

std::string StartTimeText() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return buf;
}

// A local static is built on first use, so SetWindowLoop works even during static initialisation.
// It stays empty until then, which RunApp tests for.
WindowLoop& Window() {
  static WindowLoop loop;
  return loop;
}

// Screenshots without a window render off-screen when they are asked for (the script's
// `screenshot`, F1); the GL context is only made then.
class HeadlessScreenshots {
 public:
  explicit HeadlessScreenshots(engine::Engine& eng) : engine_(eng), capture_(eng) {
    eng.scriptHooks().screenshot = [this](const std::string& file, std::string* why) {
      std::string err = capture_.Capture(file);
      if (!err.empty() && why) *why = err;
      if (err.empty()) return engine::ScreenshotOutcome::kSaved;
      // Tells a missing renderer apart from a capture that failed, so the script can treat the two
      // differently.
      return capture_.Unavailable() ? engine::ScreenshotOutcome::kNoRenderer
                                    : engine::ScreenshotOutcome::kFailed;
    };
    DB::screenCapture() = [this, &eng](const std::string& path) {
      std::string err = capture_.Capture(path);
      if (!err.empty()) eng.log().Write(engine::LogLevel::Error, err);
      return err.empty();
    };
  }
  ~HeadlessScreenshots() {
    // Both hooks hold a pointer to this object, and the engine outlives it, so they are cleared
    // here.
    engine_.scriptHooks().screenshot = nullptr;
    DB::screenCapture() = nullptr;
  }

 private:
  engine::Engine& engine_;
  engine::HeadlessCapture capture_;
};

int RunHeadless(engine::Engine& eng, const AppOptions& o, engine::ScriptRunner* script) {
  HeadlessScreenshots screenshots(eng);
  // Each tick advances by the same step whatever the real time taken: at 50 fps, 0.02 seconds. fps
  // must not be zero.
  const double dt = 1.0 / o.fps;
  for (;;) {
    if (script) {
      // Polled before the tick, so what the script does takes effect ahead of the next frame, and
      // a finished script ends the run without another one.
      auto status = script->Poll();
      if (status == engine::ScriptRunner::Status::Failed) {
        std::printf("%s\n", script->error().c_str());
        std::fflush(stdout);
        return engine::ScriptRunner::kFailureExitCode;
      }
      if (status == engine::ScriptRunner::Status::Finished) break;
    }
    // A negative count means no limit; 0 stops before the first tick.
    if (o.frames >= 0 && eng.frameCount() >= o.frames) break;
    eng.Tick(dt);
    if (eng.quitRequested()) return 0;
  }
  eng.Quit();
  return 0;
}

}  // namespace

void SetWindowLoop(WindowLoop loop) {
  Window() = std::move(loop);
}

int RunApp(const AppOptions& given) {
  // A replay starts straight in its track's level, with the track's seed.
  AppOptions withReplay = given;
  InputTrack replayTrack;
  if (!given.replayPath.empty()) {
    std::string error;
    if (!ReadTrackFile(given.replayPath, replayTrack, error)) {
      std::cerr << "vornhallow: " << error << "\n";
      return 1;
    }
    // The track's values replace any given on the command line. They are copied now because the
    // track itself is moved into the director later.
    withReplay.level = replayTrack.level;
    withReplay.mode = replayTrack.mode;
    withReplay.seed = replayTrack.seed;
  }
  // From here on, o is the merged set; given would miss the replay's level, mode and seed.
  const AppOptions& o = withReplay;
  if (!o.headless && !Window()) {
    std::cerr << "vornhallow: this build has no window yet; run with --headless\n";
    return 1;
  }
  std::string assetsDir = o.assetsDir;
  // An explicit folder is used as it is; the search beside the executable and in the environment
  // variable runs only without one.
  if (assetsDir.empty()) {
    const char* env = std::getenv(kAssetsEnv);
    AssetSearch search = FindAssets(ExecutableDir(), env);
    if (search.found.empty()) {
      std::cerr << AssetsNotFoundLine(search, env) << "\n";
      return 1;
    }
    assetsDir = search.found.string();
  }
  RegisterAllTypes();
  engine::EngineConfig config;
  config.assetsDir = assetsDir;
  config.dataDir = o.dataDir;
  config.headless = o.headless;
  config.seed = o.seed;
  // Declared before the log, the screenshots and the script runner, so it is destroyed after them,
  // as they hold references to it.
  engine::Engine eng(config);
  // Headless runs are read by people and tools alike: every line carries frame and clock.
  AppLog log(eng.log(), o.headless, o.verbosity, std::cout, std::cerr);
  std::string logError =
      log.OpenFile(eng.app().persistentDataPath(), "vornhallow " VH_VERSION " " + StartTimeText() +
                                                       (o.headless ? " headless" : " windowed"));
  // A log file that can't be opened is only a warning; the game goes on with terminal output.
  if (!logError.empty()) eng.log().Write(engine::LogLevel::Warning, "log: " + logError);
  eng.log().Write(engine::LogLevel::Debug, "assets: " + assetsDir);
  InstallGameSystems(eng);
  ReplayDirector& replays = InstallReplayDirector(eng, o.recordPath, VH_VERSION);
  if (!o.replayPath.empty()) {
    replays.QueueReplay(
        std::move(replayTrack), RunOutcome::None,
        o.headless ? ReplayDirector::After::Quit : ReplayDirector::After::ReturnToScreen);
  }

  autopilot::AutopilotDriver& driver = autopilot::InstallAutopilot(eng);
  if (o.autopilot)
    driver.Arm(o.headless ? autopilot::AutopilotDriver::After::Quit
                          : autopilot::AutopilotDriver::After::Stay,
               true);

  engine::ScriptRunner runner(eng);
  if (!o.script.empty()) {
    std::string error;
    if (!runner.LoadFile(o.script, &error)) {
      std::printf("%s\n", error.c_str());
      return engine::ScriptRunner::kFailureExitCode;
    }
  }
  std::string error;
  if (!eng.scenes().LoadBuildList(&error)) {
    eng.log().Write(engine::LogLevel::Error, error);
    return 1;
  }
  // Set before scene 0 loads, so that code run by the load already sees the choice.
  GameManager::directStartLevel = o.level;
  GameManager::directStartMode = o.mode;
  if (!eng.scenes().LoadScene(0, &error)) return 1;  // LoadScene wrote the error line
  // Out-of-range choices are refused before the first frame, which would ask for
  // a level that is not there; the start scene has read the record, whose modes count.
  if (o.level >= 0 || o.mode > 0) {
    const game::DB* db = Toolbox::DB();
    // A missing record or mode list counts as 0 modes.
    const int modes =
        db && db->prefs.GameMode() ? static_cast<int>(db->prefs.GameMode()->size()) : 0;
    // A negative result means the choice is in range; anything else ends the run with code 1.
    if (CheckDirectStartRange(o, LevelCount(eng.resources().resourcesDir()), modes, std::cerr) >= 0)
      return 1;
  }
  // The app starts with the player's focus; the window reports each later loss and return.
  eng.SetFocus(true);
  // The window loop's result is returned as it is; the autopilot check below applies to headless
  // runs alone.
  if (!o.headless) return Window()(eng, o, o.script.empty() ? nullptr : &runner);
  const int code = RunHeadless(eng, o, o.script.empty() ? nullptr : &runner);
  // A headless autopilot run succeeds only by completing the level without a touch.
  if (o.autopilot && code == 0) {
    const auto& report = driver.LastReport();
    // No report, as when the frame limit ends the run early, also gives 1.
    return report && report->completed && report->touched == 0 ? 0 : 1;
  }
  return code;
}

}  // namespace game
