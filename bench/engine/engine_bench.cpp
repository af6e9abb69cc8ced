// Engine costs that every frame and every screen pays: update dispatch, template instances,
// scene files. Heap allocations are counted with a replaced global operator new
// (alloc_counter.cpp).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "alloc_counter.h"
#include "platform/engine/data_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/event.h"
#include "platform/engine/parsed_file.h"
#include "platform/engine/registry.h"
#include "platform/engine/resources.h"

namespace {

using namespace engine;

// Update does a single float addition, so BM_UpdateDispatch measures mainly the engine's way to
// it. The other fields give the scene and template benchmarks a number, a vector, a string, an
// object reference and an event to read for each object.
class Mover : public Behaviour {
  VH_COMPONENT(BenchMover)
 public:
  float speed = 1;
  Vec3 offset;
  std::string label;
  Ref<GameObject> target;
  Event onClick;
  void Update() override { offset.x += speed; }
  // Does nothing, but has to exist and be registered as "Ping", because the onClick entries that
  // FileObject writes name it.
  void Ping() {}
};

// The field names here are the keys that FileObject writes, and "BenchMover" there is the name
// given to VH_COMPONENT. Rename one side and the other has to follow.
void Register() {
  RegisterEngineTypes();
  Registry::Get()
      .Component<Mover>()
      .Field("speed", &Mover::speed)
      .Field("offset", &Mover::offset)
      .Field("label", &Mover::label)
      .Field("target", &Mover::target)
      .Field("onClick", &Mover::onClick)
      .Method("Ping", &Mover::Ping);
}

// Gives a benchmark its own temporary folder and an engine that reads assets and keeps data inside
// it. WriteScene puts its file under the same assets folder.
struct Sandbox {
  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;
  Sandbox() {
    std::string t = (std::filesystem::temp_directory_path() / "vh-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer of a string.
    // The folder name is unique, so two runs at once do not share files.
    if (!mkdtemp(t.data())) std::abort();
    dir = t;
    std::filesystem::create_directories(dir / "assets/Resources");
    std::filesystem::create_directories(dir / "assets/Scenes");
    // Runs for every Sandbox, and the library may call one benchmark function several times while
    // it settles the iteration count, so registering the same types again has to be harmless.
    Register();
    EngineConfig c;
    c.assetsDir = (dir / "assets").string();
    c.dataDir = (dir / "data").string();
    c.seed = 1;
    engine = std::make_unique<Engine>(c);
  }
  ~Sandbox() {
    // The engine goes first, so that nothing still works in the folder while it is deleted and
    // anything written during shutdown is deleted as well.
    engine.reset();
    std::filesystem::remove_all(dir);
  }
};

// One object of a file: a mover with every common field kind and a reference to `ref`.
nlohmann::json FileObject(int i, const std::string& ref) {
  // Objects stand on a grid ten wide: i = 37 gives position (7, 0, 3), as i / 10 is an integer
  // division. The extra braces around the component and the onClick entry make each an array with
  // one object in it.
  return {{"id", "o" + std::to_string(i)},
          {"name", "Object " + std::to_string(i)},
          {"position", {i % 10, 0, i / 10}},
          {"rotation", {0, i % 360, 0}},
          {"components",
           {{{"type", "BenchMover"},
             {"speed", 0.5},
             {"label", "mover"},
             {"offset", {1, 2, 3}},
             {"target", ref},
             {"onClick", {{{"target", ref}, {"method", "Ping"}, {"arg", 1}}}}}}}};
}

// A tree of `count` objects: a root with rows of ten children.
nlohmann::json TemplateTree(int count) {
  // The root refers to itself, each row to the root, and each child to its row. With count = 100,
  // the rows starting at 1 to 81 hold ten objects each counting the row itself, the last one holds
  // 91 to 99, and the root makes 100.
  nlohmann::json root = FileObject(0, "#o0");
  nlohmann::json rows = nlohmann::json::array();
  for (int r = 1; r < count; r += 10) {
    nlohmann::json row = FileObject(r, "#o0");
    // The min cuts the last row short, so the tree has exactly `count` objects even when the rows
    // do not come out even.
    for (int c = r + 1; c < std::min(count, r + 10); ++c)
      row["children"].push_back(FileObject(c, "#o" + std::to_string(r)));
    rows.push_back(row);
  }
  root["children"] = rows;
  return root;
}

void BM_UpdateDispatch(benchmark::State& state) {
  Sandbox s;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) s.engine->CreateGameObject("m")->AddComponent<Mover>();
  for (int i = 0; i < 10; ++i) s.engine->Tick(1.0 / 60);  // Start and first-frame growth
  // The counter covers the whole process and never resets, so only the difference across the loop
  // counts; it is read after the warm-up to leave the setup out.
  long long allocs = AllocationCount();
  for (auto _ : state) s.engine->Tick(1.0 / 60);
  allocs = AllocationCount() - allocs;
  state.counters["behaviours"] = n;
  // Rate and invert together give seconds per behaviour update: 1000 frames of 10000 behaviours in
  // 0.5 s come to 0.5 / 10,000,000, or 50 ns.
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTemplate(benchmark::State& state) {
  Sandbox s;
  const int n = static_cast<int>(state.range(0));
  std::string error;
  auto tpl = std::make_shared<Template>();
  // The tree is turned into text and parsed once, before the loop, so the timing covers building
  // objects from a parsed template and no parsing of this text.
  tpl->file = ParseDataText(nlohmann::json{{"root", TemplateTree(n)}}.dump(), "bench.json", &error);
  if (!tpl->file) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    GameObject* go = Instantiate(tpl);
    // Each copy is removed off the clock, along with the tick that follows. Without this, another
    // n objects would pile up with every iteration.
    state.PauseTiming();
    s.engine->Destroy(go);
    s.engine->Tick(1.0 / 60);
    state.ResumeTiming();
  }
  state.counters["objects"] = n;
}
BENCHMARK(BM_InstantiateTemplate)->Arg(100)->Unit(benchmark::kMicrosecond);

// Writes n objects as top-level rows of ten, each row object holding the other nine as children:
// 2000 objects make 200 rows. It also makes the file the only entry of the build list, which is
// why BM_LoadSceneFile can load it as scene 0.
std::string WriteScene(Sandbox& s, int n) {
  nlohmann::json objects = nlohmann::json::array();
  for (int r = 0; r < n; r += 10) {
    nlohmann::json row = FileObject(r, "#o0");
    for (int c = r + 1; c < std::min(n, r + 10); ++c)
      row["children"].push_back(FileObject(c, "#o" + std::to_string(r)));
    objects.push_back(row);
  }
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before its path is returned.
  std::ofstream(s.dir / "assets/Scenes/Big.json") << nlohmann::json{{"objects", objects}}.dump(1);
  s.engine->scenes().SetBuildList({"Scenes/Big"});
  return (s.dir / "assets/Scenes/Big.json").string();
}

// Measures reading and parsing only; no scene is loaded here, so the gap to BM_LoadSceneFile shows
// what checking and building add.
void BM_ParseSceneFile(benchmark::State& state) {
  Sandbox s;
  std::string file = WriteScene(s, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(ParseDataFile(file, &error));
  }
  state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ParseSceneFile)->Arg(2000)->Unit(benchmark::kMillisecond);

// Read, check and build; the previous copy of the scene is torn down outside the timing.
void BM_LoadSceneFile(benchmark::State& state) {
  Sandbox s;
  WriteScene(s, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!s.engine->scenes().LoadScene(0)) state.SkipWithError("load failed");
    state.PauseTiming();
    s.engine->scenes().CreateEmptyScene("empty");
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LoadSceneFile)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
