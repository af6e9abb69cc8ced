// Frames of the real levels as a player sees them: the game's own scenes, templates and
// systems, the level started straight away and the car driving forward, each frame ticked,
// drawn at 1280x720 into an off-screen context (Mesa's software rasteriser on machines without a
// GPU) and finished. One benchmark per level in the content; the counters give the median and
// the worst frame, which are what a player feels. VH_RENDER_FRAMES sets the frames per level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/game_manager.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "platform/render/gl_api.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/scene/frame_renderer.h"
#include "tests/support/headless_world.h"

namespace {

int FramesPerLevel() {
  const char* v = std::getenv("VH_RENDER_FRAMES");
  int n = v ? std::atoi(v) : 400;
  return std::max(n, 1);
}

void BM_LevelFrame(benchmark::State& state, int level) {
  game::GameManager::directStartLevel = level;
  game::GameManager::directStartMode = 0;
  vhtest::HeadlessWorld::Options o;
  o.registerTypes = game::RegisterAllTypes;
  o.installSystems = game::InstallGameSystems;
  vhtest::HeadlessWorld world(o);
  std::string error;
  auto context = engine::render::OffscreenContext::Open(error);
  if (!context) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  auto frames = engine::FrameRenderer::Create(world.engine(), error);
  if (!frames || !world.LoadScene(0) ||
      !world.StepUntil(
          [] {
            auto* run = game::Toolbox::GameplayScript();
            return run && run->PlayerObject();
          },
          20)) {
    game::GameManager::directStartLevel = -1;
    state.SkipWithError(("the level did not start: " + error).c_str());
    return;
  }
  game::GameManager::directStartLevel = -1;
  world.StepSeconds(1.5);  // past the level's opening
  world.HoldKey(engine::KeyCode::W);
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    world.StepFrames(1);
    frames->Draw(1280, 720);
    engine::render::gl::Finish();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  const auto& stats = frames->renderer().Stats();
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  state.counters["worst_ms"] = ms.back();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["scale"] = frames->dynamicScale();
  context->MakeCurrent();
  frames.reset();
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  int levels = 0;
  const fs::path dir = fs::path(VH_ASSETS_DIR) / "Resources/Templates/LevelsScriptables";
  while (fs::exists(dir / (std::to_string(levels) + ".json"))) ++levels;
  const int frames = FramesPerLevel();
  for (int level = 0; level < levels; ++level)
    benchmark::RegisterBenchmark(("BM_LevelFrame/" + std::to_string(level)).c_str(),
                                 [level](benchmark::State& s) { BM_LevelFrame(s, level); })
        ->Iterations(frames)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
