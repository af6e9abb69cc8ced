// Frames of the real levels as a player sees them: the game's own scenes, templates and
// systems, the level started straight away and the car driving forward, each frame ticked,
// drawn at 1280x720 into an off-screen context (Mesa's software rasteriser on machines without a
// GPU) and finished. One benchmark per level in the content; the counters give the median and
// the worst frame, which are what a player feels. VH_RENDER_FRAMES sets the frames per level;
// VH_RENDER_SETTINGS ("render.shadows=0,render.scale=75") changes settings from their defaults.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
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

// "key=value,key=value" into the settings store.
void ApplySettings(engine::SettingsStore& settings) {
  const char* v = std::getenv("VH_RENDER_SETTINGS");
  std::string list = v ? v : "";
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    const std::string item = list.substr(at, end - at);
    if (size_t eq = item.find('='); eq != std::string::npos)
      settings.SetInt(item.substr(0, eq), std::atoi(item.c_str() + eq + 1));
    at = end + 1;
  }
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// In a function of its own so a profiler can be told to count only the drawing:
// valgrind --tool=callgrind --toggle-collect='*Renderer::Render(*' --toggle-collect='*FinishFrame*'
// (textures a frame loads on the way are left out that way).
[[gnu::noinline]] void FinishFrame() {
  engine::render::gl::Finish();
}

void BM_LevelFrame(benchmark::State& state, int level) {
  game::GameManager::directStartLevel = level;
  game::GameManager::directStartMode = 0;
  vhtest::HeadlessWorld::Options o;
  o.registerTypes = game::RegisterAllTypes;
  o.installSystems = game::InstallGameSystems;
  vhtest::HeadlessWorld world(o);
  ApplySettings(world.engine().settings());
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
  // Wall time is what a player feels; the CPU time of every thread (the rasteriser's too) is
  // what to compare between runs on a busy machine.
  std::vector<double> ms, logic, cpu;
  using Clock = std::chrono::steady_clock;
  auto millis = [](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  };
  double first = -1;
  uint32_t stillRedraws = 0, stillFull = 0;
  for (auto _ : state) {
    const double c0 = ProcessCpuMs();
    auto t0 = Clock::now();
    world.StepFrames(1);
    auto t1 = Clock::now();
    frames->Draw(1280, 720);
    // Shown as the window shows it: the frame copied into the context's own framebuffer.
    frames->renderer().Present(1280, 720);
    FinishFrame();
    const double wall = millis(Clock::now() - t0);
    stillRedraws += frames->renderer().Stats().stillShadowRenders;
    stillFull += frames->renderer().Stats().stillShadowFullRenders;
    // The first frame also builds the level's meshes, textures and shaders on the GPU.
    if (first < 0) {
      first = wall;
      continue;
    }
    ms.push_back(wall);
    logic.push_back(millis(t1 - t0));
    cpu.push_back(ProcessCpuMs() - c0);
  }
  if (ms.empty()) ms = logic = cpu = {first};
  std::sort(logic.begin(), logic.end());
  std::sort(cpu.begin(), cpu.end());
  state.counters["first_ms"] = first;
  state.counters["logic_ms"] = logic[logic.size() / 2];
  state.counters["cpu_ms"] = cpu[cpu.size() / 2];
  // Other work on the machine only ever adds time: the fast frames compare best between runs.
  state.counters["cpu_p10_ms"] = cpu[cpu.size() / 10];
  state.counters["still_redraws"] = stillRedraws;
  state.counters["still_full"] = stillFull;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  state.counters["worst_ms"] = ms.back();
  const engine::render::FrameStats& stats = frames->renderer().Stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["scale"] = frames->dynamicScale();
  state.counters["mesh_programs"] = static_cast<double>(frames->renderer().MeshProgramsCompiled());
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
