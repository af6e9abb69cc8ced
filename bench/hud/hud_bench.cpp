// The HUD's frame: the driving-input steps, the timer, the speed text and the cruise switch, on
// level 0 of the real game with the accelerator held, the timer running and the arrows held.
// Reports the time of one HUD step and the heap allocations it makes (there should be none).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "../engine/alloc_counter.h"
#include "../support/headless_game.h"
#include "core/toolbox.h"
#include "hud/hud_listner.h"
#include "platform/engine/engine.h"
#include "progress/db.h"

namespace {

struct Game {
  std::filesystem::path data = std::filesystem::temp_directory_path() / "vh-hud-bench";
  std::unique_ptr<engine::Engine> engine;
  game::HUDListner* hud = nullptr;

  explicit Game(bool steering) {
    engine = vhbench::MakeHeadlessGame(data);
    engine->scenes().LoadScene(0);
    game::Prefs& prefs = game::Toolbox::DB()->prefs;
    prefs.FirstRun() = false;
    prefs.IsSteerControl() = steering;
    engine->scenes().LoadScene(2);
    for (int i = 0; i < 10; ++i) engine->Tick(1.0 / 60);
    hud = game::Toolbox::HUDListner();
    hud->OnPress_Forward();
    hud->OnPress_TurnLeft();
    for (int i = 0; i < 30; ++i) engine->Tick(1.0 / 60);  // first-frame growth, texts at size
  }
  ~Game() {
    engine.reset();
    std::filesystem::remove_all(data);
  }
};

void BM_HudFrame(benchmark::State& state) {
  Game g(state.range(0) != 0);
  if (!g.hud) {
    state.SkipWithError("no HUD in the game scene");
    return;
  }
  // Plenty of time: the run must not fail (and open its screen) inside the measurement.
  g.hud->SetNStartTime(1e7f);
  long long allocs = AllocationCount();
  for (auto _ : state) g.hud->Update();
  allocs = AllocationCount() - allocs;
  state.SetLabel(state.range(0) ? "steering wheel" : "arrows");
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HudFrame)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// A whole game frame of level 0 with the HUD in it, for scale.
void BM_GameFrameWithHud(benchmark::State& state) {
  Game g(false);
  long long allocs = AllocationCount();
  for (auto _ : state) g.engine->Tick(1.0 / 60);
  allocs = AllocationCount() - allocs;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameFrameWithHud)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
