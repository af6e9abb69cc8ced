#pragma once
// The real game in a headless engine, for the benchmarks that measure it: every type and system
// the executable registers, the shipped content, a data folder of the benchmark's own and a fixed
// seed. Warnings and errors go to stderr so a broken run says why; the caller loads the scenes.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace vhbench {

inline std::unique_ptr<engine::Engine> MakeHeadlessGame(const std::filesystem::path& data) {
  std::filesystem::remove_all(data);
  game::RegisterAllTypes();
  engine::EngineConfig c;
  c.assetsDir = VH_ASSETS_DIR;
  c.dataDir = data.string();
  c.headless = true;
  c.seed = 1;
  auto engine = std::make_unique<engine::Engine>(c);
  engine->log().AddSink([](const engine::LogLine& l) {
    if (engine::SeverityOf(l.level) >= engine::SeverityOf(engine::LogLevel::Warning))
      std::fprintf(stderr, "%s\n", l.text.c_str());
  });
  game::InstallGameSystems(*engine);
  engine->scenes().LoadBuildList();
  return engine;
}

}  // namespace vhbench
