// The autopilot's planning of every shipped level, from its spawn as the level starts it, with
// the states each plan took; and the speed of a headless replay, in physics steps per second of
// the wall clock (a track the autopilot recorded on level 9, its longest drive with a barrier and
// a crossing car).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "../support/headless_game.h"
#include "autopilot/autopilot_driver.h"
#include "core/content_count.h"
#include "core/game_manager.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/vehicle/vehicle_controller.h"
#include "replay/replay_director.h"

namespace {

namespace fs = std::filesystem;
constexpr double kDt = 1.0 / 60;

// A headless game started as `vornhallow --level N` starts it.
struct Game {
  fs::path data;
  std::unique_ptr<engine::Engine> engine;

  explicit Game(int level, const char* what)
      : data(fs::temp_directory_path() /
             ("vh-autopilot-bench-" + std::string(what) + std::to_string(::getpid()))) {
    engine = vhbench::MakeHeadlessGame(data);
    game::GameManager::directStartLevel = level;
    game::GameManager::directStartMode = 0;
  }
  void Start() { engine->scenes().LoadScene(0); }
  engine::VehicleController* Car() {
    for (int i = 0; i < 600; ++i) {
      game::GameplayScript* run = game::Toolbox::GameplayScript();
      engine::GameObject* car = run ? run->PlayerObject() : nullptr;
      auto* c = car ? car->GetComponent<engine::VehicleController>() : nullptr;
      if (c && c->model()) return c;
      engine->Tick(kDt);
    }
    return nullptr;
  }
  ~Game() {
    engine.reset();
    game::GameManager::directStartLevel = -1;
    fs::remove_all(data);
  }
};

void BM_PlanLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Game g(level, "plan");
  g.Start();
  engine::VehicleController* car = g.Car();
  if (!car) return state.SkipWithError("the level never built its car");
  const game::autopilot::LevelPicture pic = game::autopilot::ReadLevel(*g.engine, *car);
  int expanded = 0;
  bool found = false;
  for (auto _ : state) {
    game::autopilot::PlanResult r = game::autopilot::PlanLevel(pic, pic.start);
    expanded = r.expanded;
    found = r.found;
    benchmark::DoNotOptimize(r.path.data());
  }
  if (!found) state.SkipWithError("no plan");
  state.counters["states"] = expanded;
}

// The autopilot's drive of the level, as an input track.
game::InputTrack RecordedDrive(int level) {
  Game g(level, "record");
  game::ReplayDirector& director = game::InstallReplayDirector(*g.engine, "", "bench");
  game::autopilot::AutopilotDriver& driver = game::autopilot::InstallAutopilot(*g.engine);
  driver.Arm(game::autopilot::AutopilotDriver::After::Stay, false);
  g.Start();
  for (int i = 0; i < 60 * 300 && !driver.LastReport(); ++i) g.engine->Tick(kDt);
  g.engine->Tick(kDt);
  const game::Attempt* a = director.LastAttempt(0, level);
  return a ? a->track : game::InputTrack{};
}

void BM_ReplayHeadless(benchmark::State& state) {
  const game::InputTrack track = RecordedDrive(9);
  if (track.steps.empty()) return state.SkipWithError("no track recorded");
  long long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto g = std::make_unique<Game>(9, "replay");
    game::ReplayDirector& director = game::InstallReplayDirector(*g->engine, "", "bench");
    director.QueueReplay(track, game::RunOutcome::None, game::ReplayDirector::After::Quit);
    g->Start();
    g->Car();  // loading the level is not the replay's work
    state.ResumeTiming();
    while (!g->engine->quitRequested()) g->engine->Tick(kDt);
    state.PauseTiming();
    steps += static_cast<long long>(track.steps.size());
    g.reset();
    state.ResumeTiming();
  }
  state.counters["steps"] = static_cast<double>(track.steps.size());
  state.counters["steps_per_s"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The levels are counted from the content once the program runs (not while statics start).
int main(int argc, char** argv) {
  const int levels = game::LevelCount(VH_ASSETS_DIR "/Resources");
  for (int level = 0; level < levels; ++level)
    benchmark::RegisterBenchmark("BM_PlanLevel", BM_PlanLevel)
        ->Arg(level)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
