#include "app/app_main.h"

#include <cstdio>
#include <iostream>

#include "app/game_systems.h"
#include "platform/engine/engine.h"
#include "platform/engine/script_runner.h"

namespace game {

namespace {

WindowLoop& Window() {
  static WindowLoop loop;
  return loop;
}

// Headless runs are read by people and tools alike: every line carries frame and clock.
void PrintLine(const engine::LogLine& line) {
  const char* level = line.level == engine::LogLevel::Error     ? "error: "
                      : line.level == engine::LogLevel::Warning ? "warning: "
                                                                : "";
  std::printf("[f=%lld t=%.3f] %s%s\n", line.frame, line.time, level, line.text.c_str());
  std::fflush(stdout);
}

int RunHeadless(engine::Engine& eng, const AppOptions& o, engine::ScriptRunner* script) {
  const double dt = 1.0 / o.fps;
  for (;;) {
    if (script) {
      auto status = script->Poll();
      if (status == engine::ScriptRunner::Status::Failed) {
        std::printf("%s\n", script->error().c_str());
        std::fflush(stdout);
        return engine::ScriptRunner::kFailureExitCode;
      }
      if (status == engine::ScriptRunner::Status::Finished) break;
    }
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

int RunApp(const AppOptions& o) {
  if (!o.headless && !Window()) {
    std::cerr << "vornhallow: this build has no window yet; run with --headless\n";
    return 1;
  }
  RegisterAllTypes();
  engine::EngineConfig config;
  config.assetsDir = o.assetsDir;
  config.dataDir = o.dataDir;
  config.headless = o.headless;
  config.seed = o.seed;
  engine::Engine eng(config);
  InstallGameSystems(eng);
  if (o.headless) {
    eng.log().AddSink(PrintLine);
  } else {
    eng.log().AddSink([](const engine::LogLine& line) { std::cerr << line.text << "\n"; });
  }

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
  if (!eng.scenes().LoadScene(0, &error)) return 1;  // LoadScene wrote the error line
  if (!o.headless) return Window()(eng, o);
  return RunHeadless(eng, o, o.script.empty() ? nullptr : &runner);
}

}  // namespace game
