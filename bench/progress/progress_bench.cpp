// Encode, decode and a full atomic save of the progress record: two modes of 40 levels and ten
// vehicles, the record tools/progress/Program.cs times on Mono.
//   VH_BENCH_DIR: folder for the save benchmark (default /var/tmp, which is on the disk).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "progress/prefs_codec.h"
#include "progress/progress_store.h"

namespace {

game::GameMode Mode(int levels, int open, int starSeed) {
  game::GameMode m;
  m.LevelUnlocked().emplace();
  m.LevelStars().emplace();
  for (int i = 0; i < levels; ++i) {
    m.LevelUnlocked()->push_back(i < open);
    m.LevelStars()->push_back((i * 7 + starSeed) % 4);
  }
  return m;
}

game::Prefs Record() {
  game::Prefs p;
  p.GoldCoins() = 987654;
  p.LastSelectedLevel() = 9;
  p.GameMode() = std::vector<std::optional<game::GameMode>>{Mode(40, 25, 1), Mode(40, 5, 2)};
  p.PlayerObjectBought() =
      std::vector<bool>{true, true, false, true, false, false, true, false, false, false};
  p.FirstTimeOpenTime() = game::DateTime(639'090'977'665'358'979, game::DateTimeKind::Local);
  p.LastNotificationFireTime() = p.FirstTimeOpenTime().AddHours(24);
  p.LastClaimedRewardTime() = p.FirstTimeOpenTime();
  return p;
}

void BM_Encode(benchmark::State& state) {
  const game::Prefs p = Record();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    game::EncodePrefs(p, game::kDefaultLibraryName, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_Encode);

// Into one record kept from decode to decode, as a steady stream of loads reads.
void BM_Decode(benchmark::State& state) {
  const std::vector<uint8_t> bytes = game::EncodePrefs(Record());
  game::nrbf::DecodeError error;
  game::Prefs p;
  for (auto _ : state) {
    if (!game::DecodePrefs(bytes, p, error)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_Decode);

// A fresh record each time (its arrays allocated anew), as a single load reads.
void BM_DecodeFresh(benchmark::State& state) {
  const std::vector<uint8_t> bytes = game::EncodePrefs(Record());
  game::nrbf::DecodeError error;
  for (auto _ : state) {
    auto p = game::DecodePrefs(bytes, error);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_DecodeFresh);

// The general reader that other writers' streams and damaged files take.
void BM_DecodeGeneral(benchmark::State& state) {
  const std::vector<uint8_t> bytes = game::EncodePrefs(Record());
  game::nrbf::DecodeError error;
  for (auto _ : state) {
    auto p = game::DecodePrefsGeneral(bytes, error);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_DecodeGeneral);

void BM_AtomicSave(benchmark::State& state) {
  const char* base = std::getenv("VH_BENCH_DIR");
  const auto folder = std::filesystem::path(base ? base : "/var/tmp") /
                      ("vh-progress-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  game::ProgressStore store(folder.string(), nullptr);
  const game::Prefs p = Record();
  for (auto _ : state) {
    if (!store.Save_Binary_Prefs(p)) state.SkipWithError("save failed");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AtomicSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
