// Scene and template files against arbitrary bytes: parsing either fails with one line that
// names the file, or the file builds (or is rejected) without leaving an object behind.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/data_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/event.h"
#include "platform/engine/parsed_file.h"
#include "platform/engine/registry.h"

namespace {

using namespace engine;

enum class Kind { A, B };
struct Inner {
  float speed = 0;
  std::vector<int> steps;
};

class Thing : public Behaviour {
  VH_COMPONENT(Thing)
 public:
  int count = 0;
  std::string text;
  Kind kind = Kind::A;
  Vec3 offset;
  Quat turn;
  Color tint;
  Inner inner;
  std::vector<Ref<GameObject>> refs;
  Ref<Thing> peer;
  Event onClick;
  void Poke(int) {}
};

Engine& World() {
  static Engine* engine = [] {
    RegisterEngineTypes();
    auto& r = Registry::Get();
    r.Enum<Kind>("Kind", {{"A", Kind::A}, {"B", Kind::B}});
    r.Record<Inner>("Inner").Field("speed", &Inner::speed).Field("steps", &Inner::steps);
    r.Component<Thing>()
        .Field("count", &Thing::count)
        .Field("text", &Thing::text)
        .Field("kind", &Thing::kind)
        .Field("offset", &Thing::offset)
        .Field("turn", &Thing::turn)
        .Field("tint", &Thing::tint)
        .Field("inner", &Thing::inner)
        .Field("refs", &Thing::refs)
        .Field("peer", &Thing::peer)
        .Field("onClick", &Thing::onClick)
        .Method("Poke", &Thing::Poke);
    std::string dir = (std::filesystem::temp_directory_path() / "vh-fuzz-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    EngineConfig c;
    c.assetsDir = std::string(VH_FIXTURES_DIR) + "/engine";
    c.dataDir = dir;
    c.seed = 1;
    return new Engine(c);
  }();
  return *engine;
}

// "#repeat N\n<line>\n<rest>" stands for <line> N times followed by <rest>: a few bytes of input
// reach the nesting depths (thousands of "children") that once ran the stack out.
std::string Expand(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  static const std::string kRepeat = "#repeat ";
  if (text.rfind(kRepeat, 0) != 0) return text;
  const size_t first = text.find('\n');
  const size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
  if (second == std::string::npos) return text;
  const long count = std::strtol(text.c_str() + kRepeat.size(), nullptr, 10);
  if (count <= 0 || count > 20000) return text;
  const std::string line = text.substr(first + 1, second - first - 1);
  // A file is read whole before it is parsed; past a few megabytes the fuzzer only measures
  // copying.
  if (line.size() * static_cast<size_t>(count) > (size_t{4} << 20)) return text;
  std::string out;
  for (long i = 0; i < count; ++i) out += line;
  return out + text.substr(second + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Engine& engine = World();
  const std::string text = Expand(data, size);
  std::string error;
  auto parsed = ParseDataText(text, "f.json", &error);
  if (!parsed) {
    if (error.rfind("f.json", 0) != 0 || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  const size_t before = engine.AllObjects().size();
  std::vector<GameObject*> roots;
  if (!BuildObjects(*parsed, nullptr, nullptr, roots, &error)) {
    if (engine.AllObjects().size() != before || error.rfind("f.json", 0) != 0) std::abort();
    return 0;
  }
  engine.DestroySceneObjects(engine.scenes().activeScene());
  return 0;
}
