/*
 * Lets tests write a scene as JSON text, or load one from the fixtures, and inspect the draw list
 * it produces without a GPU. SceneTest makes a new world for each test; Build puts parsed objects
 * into the active scene, and Draw turns the live components into draws, asking FakeResources for
 * handles. The handle tables last for the whole test, so an asset keeps its handle over several
 * draws and can be looked up from it again. Draw refills one shared list, so results read from it
 * hold until the next call.
 */
#pragma once
// A headless engine with the 3D components registered and the render scene installed, on the
// render fixtures (tests/fixtures/render), and stand-in GPU handles that remember which asset
// each handle stands for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/data_file.h"
#include "platform/engine/engine.h"
#include "platform/render/scene/material_asset.h"
#include "platform/render/scene/mesh_asset.h"
#include "platform/render/scene/render_scene.h"
#include "platform/render/scene/render_scene_types.h"
#include "platform/render/scene/scene_draw_builder.h"
#include "platform/render/scene/sprite_renderer.h"
#include "platform/ui/ui_system.h"
#include "tests/support/click_counter.h"
#include "tests/support/headless_world.h"

namespace rstest {

/// Handle n+1 stands for the n-th asset seen; the default material is kDefaultMaterial.
class FakeResources : public engine::SceneResources {
 public:
  // The fixed indices lie far above the counted ones, which start at 1, so a test can tell them
  // apart.
  static constexpr engine::render::MaterialId kDefaultMaterial{1000, 1};
  static constexpr engine::render::MeshId kQuad{2000, 1};

  engine::render::MeshId MeshFor(const std::shared_ptr<engine::Mesh>& mesh) override {
    return {IndexOf(meshes, mesh.get()), 1};
  }
  engine::render::MaterialId MaterialFor(
      const std::shared_ptr<engine::Material>& material) override {
    if (!material) return kDefaultMaterial;
    return {IndexOf(materials, material.get()), 1};
  }
  engine::render::MaterialId SpriteMaterialFor(const engine::SpriteRenderer& s) override {
    // Keyed by the renderer and not by its sprite, so two renderers showing one sprite get
    // different handles.
    return {3000 + IndexOf(sprites, &s), 1};
  }
  engine::render::MeshId QuadMesh() override { return kQuad; }

  // Undoes the +1 of IndexOf. A handle that was not given out for a mesh, such as kQuad, makes
  // at() throw.
  const engine::Mesh* MeshOf(engine::render::MeshId id) const { return meshes.at(id.index - 1); }
  const engine::Material* MaterialOf(engine::render::MaterialId id) const {
    return materials.at(id.index - 1);
  }

  // Plain pointers that own nothing: an entry may be followed only while its asset is alive.
  std::vector<const engine::Mesh*> meshes;
  std::vector<const engine::Material*> materials;
  std::vector<const engine::SpriteRenderer*> sprites;

 private:
  // The first asset gets 1, the next 2, and one seen before gets its old number again. Zero is not
  // handed out.
  template <class T>
  static uint32_t IndexOf(std::vector<const T*>& list, const T* p) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == p) return static_cast<uint32_t>(i + 1);
    list.push_back(p);
    return static_cast<uint32_t>(list.size());
  }
};

inline vhtest::HeadlessWorld::Options RenderWorldOptions() {
  vhtest::HeadlessWorld::Options o;
  o.assetsDir = std::string(VH_FIXTURES_DIR) + "/render";
  // Component types have to be registered before any text naming them in a "type" field is built.
  o.registerTypes = [] {
    engine::RegisterRenderSceneTypes();
    vhtest::ClickCounter::Register();
  };
  o.installSystems = [](engine::Engine& e) {
    engine::UiSystem::Install(e);
    engine::InstallRenderScene(e);
  };
  return o;
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { world = std::make_unique<vhtest::HeadlessWorld>(RenderWorldOptions()); }

  engine::RenderScene& scene() { return *world->engine().GetSystem<engine::RenderScene>(); }

  /// Builds a template from text into the active scene; its root, or null and `error`.
  engine::GameObject* Build(const std::string& text, std::string* error) {
    auto file = engine::ParseDataText(text, "Fixtures/Test.json", error);
    if (!file) return nullptr;
    std::vector<engine::GameObject*> roots;
    if (!engine::BuildObjects(*file, world->engine().scenes().activeScene(), nullptr, roots, error))
      return nullptr;
    // Only the first root is returned, so test scenes put their objects under a single one.
    return roots.empty() ? nullptr : roots.front();
  }

  const engine::render::SceneDrawList& Draw(engine::SceneOptions options = {}) {
    engine::BuildSceneDrawList(scene(), resources, options, list);
    return list;
  }

  std::unique_ptr<vhtest::HeadlessWorld> world;
  FakeResources resources;
  engine::render::SceneDrawList list;
};

}  // namespace rstest
