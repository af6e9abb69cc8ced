// A steady frame of every shipped level, started as `--level N` starts it: the car driving back
// and forth with the pedals of the HUD, and now and then a pickup placed on the car so that it is
// collected. Reports the time of one whole headless frame and the heap allocations the frames
// make (there should be none), over the number of frames each case names.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "../engine/alloc_counter.h"
#include "../support/headless_game.h"
#include "core/content_count.h"
#include "core/game_manager.h"
#include "core/toolbox.h"
#include "hud/hud_listner.h"
#include "level/collectable_handler.h"
#include "level/gameplay_script.h"
#include "platform/engine/engine.h"

namespace {

constexpr double kDt = 1.0 / 60;

struct Level {
  std::filesystem::path data;
  std::unique_ptr<engine::Engine> engine;
  game::HUDListner* hud = nullptr;
  engine::Transform* car = nullptr;
  std::vector<engine::Ref<game::CollectableHandler>> pickups;
  long long frame = 0;
  bool placePickups = false;  // on in the measured frames only, so none is used up before

  explicit Level(int level)
      : data(std::filesystem::temp_directory_path() /
             ("vh-level-bench-" + std::to_string(::getpid()))) {
    engine = vhbench::MakeHeadlessGame(data);
    game::GameManager::directStartLevel = level;
    game::GameManager::directStartMode = 0;
    engine->scenes().LoadScene(0);
    for (int i = 0; i < 600 && !game::Toolbox::HUDListner(); ++i) engine->Tick(kDt);
    hud = game::Toolbox::HUDListner();
    if (!hud) {
      std::fprintf(
          stderr, "no HUD after %lld frames, scene %d\n", engine->frameCount(),
          engine->scenes().activeScene() ? engine->scenes().activeScene()->buildIndex : -1);
      return;
    }
    hud->SetNStartTime(1e7f);  // the run must not time out inside the measurement
    // The level places the car and its pickups over the first frames.
    for (int i = 0; i < 60; ++i) engine->Tick(kDt);
    if (engine::GameObject* player = engine->FindWithTag("Player")) car = player->transform();
    for (auto* p : engine->FindObjectsOfType<game::CollectableHandler>()) pickups.emplace_back(p);
    // First-frame growth of lists and texts, and the car up to speed.
    for (int i = 0; i < 240; ++i) Step();
  }
  ~Level() {
    engine.reset();
    game::GameManager::directStartLevel = -1;
    std::filesystem::remove_all(data);
  }

  // One frame of driving: half a second forward, half a second in reverse, over and over; every
  // five seconds the next pickup that is still there moves onto the car.
  void Step() {
    const long long phase = frame % 60;
    if (phase == 0) {
      hud->OnRelease_Reverse();
      hud->OnPress_Forward();
    } else if (phase == 30) {
      hud->OnRelease_Forward();
      hud->OnPress_Reverse();
    }
    if (placePickups && frame % 300 == 30 && car)
      for (auto& p : pickups)
        if (game::CollectableHandler* h = p.get(); h && !h->StartAnim()) {
          h->transform()->SetPosition(car->position());
          break;
        }
    ++frame;
    engine->Tick(kDt);
  }

  int Collected() const {
    int n = 0;
    for (auto& p : pickups)
      if (!p.get() || p.get()->StartAnim()) ++n;
    return n;
  }
};

void BM_LevelFrame(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  if (!level.hud || !level.car) {
    state.SkipWithError("the level did not start");
    return;
  }
  const int collectedBefore = level.Collected();
  level.placePickups = true;
  const long long allocs = AllocationCount();
  for (auto _ : state) level.Step();
  const long long made = AllocationCount() - allocs;
  const auto* play = game::Toolbox::GameplayScript<game::GameplayScript>();
  state.counters["allocs"] = static_cast<double>(made);
  state.counters["allocs_per_frame"] =
      static_cast<double>(made) / static_cast<double>(state.iterations());
  state.counters["pickups"] = level.Collected() - collectedBefore;
  state.counters["run_ended"] = play && (play->levelCompleted || play->levelFailed) ? 1 : 0;
  state.SetLabel("level " + std::to_string(state.range(0)));
}

}  // namespace

int main(int argc, char** argv) {
  const int levels = game::LevelCount(std::string(VH_ASSETS_DIR) + "/Resources");
  for (int level = 0; level < levels; ++level)
    for (int frames : {1000, 2000})
      benchmark::RegisterBenchmark("BM_LevelFrame", BM_LevelFrame)
          ->Args({level, frames})
          ->Iterations(frames)
          ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
