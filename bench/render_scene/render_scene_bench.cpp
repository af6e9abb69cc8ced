// The CPU cost of turning live components into the frame's draw list: 500 mesh renderers of 20
// materials (a third of them children of moving parents), one camera, the sun, with stand-in
// GPU handles so only our side is measured. The GPU side is bench/render's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/render/scene/camera.h"
#include "platform/render/scene/light.h"
#include "platform/render/scene/mesh_renderer.h"
#include "platform/render/scene/render_scene.h"
#include "platform/render/scene/render_scene_types.h"
#include "platform/render/scene/scene_draw_builder.h"

namespace {

using namespace engine;

// Fills a live engine scene and times BuildSceneDrawList over it, with no GL context. The builder
// asks this class for mesh and material handles, and it answers with plain numbers in place of
// uploaded resources. Before each pass the parents are moved, so the transforms are part of the
// measured work.
class StandInResources : public SceneResources {
 public:
  render::MeshId MeshFor(const std::shared_ptr<Mesh>& m) override {
    // The size is read before the insert, so the first mesh gets 1, the second 2, and one seen
    // before keeps its number. The key is a bare pointer that keeps nothing alive: the mesh must
    // outlive this map, or a new one at the same address would take over its number.
    auto [it, fresh] = meshes_.try_emplace(m.get(), static_cast<uint32_t>(meshes_.size() + 1));
    return {it->second, 1};
  }
  render::MaterialId MaterialFor(const std::shared_ptr<Material>& m) override {
    auto [it, fresh] =
        materials_.try_emplace(m.get(), static_cast<uint32_t>(materials_.size() + 1));
    return {it->second, 1};
  }
  // The scene below has no sprites, so fixed handles are enough here.
  render::MaterialId SpriteMaterialFor(const SpriteRenderer&) override { return {1, 1}; }
  render::MeshId QuadMesh() override { return {1, 1}; }

 private:
  std::unordered_map<const Mesh*, uint32_t> meshes_;
  std::unordered_map<const Material*, uint32_t> materials_;
};

void BM_BuildSceneDrawList(benchmark::State& state) {
  RegisterRenderSceneTypes();
  EngineConfig config;
  config.dataDir = (std::filesystem::temp_directory_path() / "vh-render-scene-bench").string();
  Engine eng(config);
  // Must come before the GetSystem call below, whose result is dereferenced unchecked.
  InstallRenderScene(eng);
  eng.scenes().CreateEmptyScene("bench");

  GameObject* cam = eng.CreateGameObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  eng.CreateGameObject("Sun")->AddComponent<Light>();

  const char* shapes[] = {"box", "sphere", "cylinder", "cone", "plane"};
  std::vector<std::shared_ptr<Material>> materials;
  for (int i = 0; i < 20; ++i) {
    auto m = std::make_shared<Material>();
    m->color = Color(0.05f * static_cast<float>(i), 0.5f, 0.5f);
    materials.push_back(m);
  }
  std::vector<GameObject*> parents;
  for (int i = 0; i < 500; ++i) {
    GameObject* go = eng.CreateGameObject("Mesh");
    // True for 167 of the 500 meshes, each with a parent of its own.
    if (i % 3 == 0) {
      GameObject* parent = eng.CreateGameObject("Parent");
      go->transform()->SetParent(parent->transform(), false);
      parents.push_back(parent);
    }
    // Set after parenting, so for a child the grid place is relative to its parent, which the loop
    // moves.
    go->transform()->localPosition =
        Vec3(static_cast<float>(i % 25), 0, static_cast<float>(i / 25));
    auto* r = go->AddComponent<MeshRenderer>();
    // 5 divides 20, so a material stays with one shape: material 7 is on cylinders, as 7 % 5 = 2.
    r->mesh = Mesh::Primitive(shapes[i % 5]);
    r->material = materials[static_cast<size_t>(i % 20)];
  }

  // Kept outside the loop, so handles are numbered in the first pass and merely looked up in later
  // ones.
  StandInResources resources;
  render::SceneDrawList list;
  SceneOptions options;
  RenderScene& scene = *eng.GetSystem<RenderScene>();
  float t = 0;
  for (auto _ : state) {
    // Moving parents make every child's world matrix new each frame, as driving does.
    t += 0.01f;
    for (GameObject* p : parents) p->transform()->localPosition = Vec3(0, t, 0);
    BuildSceneDrawList(scene, resources, options, list);
    benchmark::DoNotOptimize(list.draws.data());
  }
  state.counters["draws"] = static_cast<double>(list.draws.size());
  std::filesystem::remove_all(config.dataDir);
}
BENCHMARK(BM_BuildSceneDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
