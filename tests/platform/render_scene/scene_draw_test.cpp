// The live 3D components become the renderer's draw list: what is drawn, with what, from where,
// and what is left out.
#include "platform/render/scene/camera.h"
#include "platform/render/scene/light.h"
#include "platform/render/scene/mesh_renderer.h"
#include "platform/render/scene/render_settings.h"
#include "platform/ui/sprite.h"
#include "scene_fixture.h"
#include "tests/support/alloc_counter.h"

namespace rstest {
namespace {

using engine::Camera;
using engine::GameObject;
using engine::Light;
using engine::MeshRenderer;
using engine::RenderSettings;
using engine::Vec3;

// Compares each axis with a small tolerance, since positions and directions that went through
// matrices and rotations carry rounding errors.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Starts each test from the fixtures' first scene, loaded without errors and run for one frame.
// The tests look up its objects by name: Main Camera, Sun, Environment, Cube and Ground.
class FixtureSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // A failed ASSERT in SetUp keeps the test body from running, so the bodies can use the scene's
    // objects without checking that it loaded.
    ASSERT_TRUE(world->LoadScene(0));
    ASSERT_TRUE(world->HasNoErrors());
    world->StepFrames(1);
  }
  // Finds an object's entry in the last drawn list, so Draw has to come first. The named object
  // must exist and have a MeshRenderer. The pointer leads into list.draws and should not be kept
  // across another Draw.
  const engine::render::MeshDraw* DrawOf(const std::string& object) {
    const MeshRenderer* r = world->Find(object)->GetComponent<MeshRenderer>();
    // Entries don't name their object, so mesh and material must both match; of two objects
    // sharing both, the first entry is returned. The default handle is handled apart because it
    // stands for a null material and has no entry in the fake's table.
    for (const auto& d : list.draws)
      if (resources.MeshOf(d.mesh) == r->mesh.get() &&
          (d.material == FakeResources::kDefaultMaterial
               ? r->material == nullptr
               : resources.MaterialOf(d.material) == r->material.get()))
        return &d;
    return nullptr;
  }
};

TEST_F(FixtureSceneTest, CameraLightEnvironmentAndMeshesComeFromTheScene) {
  const auto& l = Draw();
  ASSERT_EQ(l.cameras.size(), 1u);
  EXPECT_FLOAT_EQ(l.cameras[0].fieldOfView, 50);
  EXPECT_FLOAT_EQ(l.cameras[0].farClip, 100);
  ExpectNear(l.cameras[0].position, {0, 1.5f, -4});
  EXPECT_EQ(l.cameras[0].clearFlags, engine::render::ClearFlags::Sky);

  GameObject* sun = world->Find("Sun");
  EXPECT_TRUE(l.light.enabled);
  EXPECT_TRUE(l.light.shadows);
  EXPECT_FLOAT_EQ(l.light.intensity, 1.1f);
  // The light has no direction field of its own here: it shines along its object's forward axis.
  ExpectNear(l.light.direction, sun->transform()->forward());
  EXPECT_EQ(l.ambient, engine::Color(0.3f, 0.3f, 0.35f));
  EXPECT_EQ(l.sky.top, engine::Color(0.2f, 0.4f, 0.8f));
  EXPECT_EQ(l.fog.mode, engine::render::FogMode::Off);

  ASSERT_EQ(l.draws.size(), 2u);
  const auto* cube = DrawOf("Cube");
  ASSERT_NE(cube, nullptr);
  const engine::Material* red = resources.MaterialOf(cube->material);
  EXPECT_EQ(red->path, "Materials/red");
  EXPECT_EQ(red->color, engine::Color(0.85f, 0.1f, 0.1f, 1));
  EXPECT_TRUE(resources.MeshOf(cube->mesh)->primitive);
  // The model matrix is the object's world transform.
  Vec3 corner = cube->model.MultiplyPoint({0.5f, 0.5f, 0.5f});
  // One corner of the unit cube goes through both paths. An off-centre point is used because the
  // origin would show a wrong position but not a wrong rotation or scale.
  ExpectNear(corner, world->Find("Cube")->transform()->TransformPoint({0.5f, 0.5f, 0.5f}));
  const auto* ground = DrawOf("Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(resources.MaterialOf(ground->material)->color, engine::Color(0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(resources.MaterialOf(ground->material)->path.empty());  // inline: its own
}

// Each change is followed by a fresh Draw with no world step, so switching a component or object
// must count at once in both directions.
TEST_F(FixtureSceneTest, DisabledRenderersAndInactiveObjectsDrawNothing) {
  auto* cube = world->Find("Cube")->GetComponent<MeshRenderer>();
  cube->set_enabled(false);
  EXPECT_EQ(Draw().draws.size(), 1u);
  EXPECT_EQ(DrawOf("Cube"), nullptr);
  cube->set_enabled(true);
  EXPECT_EQ(Draw().draws.size(), 2u);

  GameObject* ground = world->Find("Ground");
  ground->SetActive(false);
  EXPECT_EQ(Draw().draws.size(), 1u);
  ground->SetActive(true);
  EXPECT_EQ(Draw().draws.size(), 2u);

  // A renderer whose material is swapped draws with the new one (the blink effect).
  cube->material = world->Find("Ground")->GetComponent<MeshRenderer>()->material;
  Draw();
  // Cube and ground now share one material, but their meshes differ, so DrawOf still finds the
  // right entry.
  EXPECT_EQ(resources.MaterialOf(DrawOf("Cube")->material), cube->material.get());

  world->engine().Destroy(world->Find("Cube"));
  // Unlike the switches above, Destroy is given a frame to take effect before the count is
  // checked.
  world->StepFrames(1);
  EXPECT_EQ(Draw().draws.size(), 1u);
}

// The object's layer is an index, 5, while the camera's mask is a set of bits, 1 << 5 = 32. Both
// must reach the list unchanged.
TEST_F(FixtureSceneTest, LayersAndShadowFlagsReachTheDraw) {
  GameObject* cubeObject = world->Find("Cube");
  cubeObject->layer = 5;
  cubeObject->GetComponent<MeshRenderer>()->castShadows = false;
  world->Find("Main Camera")->GetComponent<Camera>()->cullingMask = 1 << 5;
  Draw();
  const auto* cube = DrawOf("Cube");
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->layer, 5u);
  EXPECT_FALSE(cube->castShadows);
  // Turning off casting must leave receiving alone; the two flags are independent.
  EXPECT_TRUE(cube->receiveShadows);
  EXPECT_EQ(list.cameras[0].cullingMask, 1u << 5);
}

TEST_F(FixtureSceneTest, TheSunAndItsShadowsFollowLightSettingsAndThePlayersSwitch) {
  struct Case {
    const char* what;
    bool sunOn;
    engine::LightShadows shadows;
    bool defaultLight;
    bool shadowSetting;
    bool lightOn;
    bool shadowsDrawn;
  };
  // Shadows need both the light's own setting and the player's switch. When no light is on,
  // defaultLight decides whether a built-in sun takes over, and that one casts shadows too.
  const Case cases[] = {
      {"the scene's sun", true, engine::LightShadows::Soft, true, true, true, true},
      {"the player turned shadows off", true, engine::LightShadows::Hard, true, false, true, false},
      {"a light without shadows", true, engine::LightShadows::None, true, true, true, false},
      {"no light on: the default sun", false, engine::LightShadows::Soft, true, true, true, true},
      {"no light, no default", false, engine::LightShadows::Soft, false, true, false, true},
  };
  GameObject* sun = world->Find("Sun");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same scene serves all the cases, so each one sets every switch it depends on and
    // inherits nothing from the case before.
    sun->SetActive(c.sunOn);
    sun->GetComponent<Light>()->shadows = c.shadows;
    world->Find("Environment")->GetComponent<RenderSettings>()->defaultLight = c.defaultLight;
    engine::SceneOptions o;
    o.shadows = c.shadowSetting;
    const auto& l = Draw(o);
    EXPECT_EQ(l.light.enabled, c.lightOn);
    // Without a light the shadow flag has no meaning, so the last row's shadowsDrawn is not
    // compared.
    if (c.lightOn) {
      EXPECT_EQ(l.light.shadows, c.shadowsDrawn);
    }
  }
}

// The list still gets one camera entry, so that the frame is cleared. Its mask of 0 matches no
// layer, which keeps the meshes out of the picture.
TEST_F(FixtureSceneTest, WithoutCamerasTheFrameIsAPlainBackground) {
  world->Find("Main Camera")->SetActive(false);
  const auto& l = Draw();
  ASSERT_EQ(l.cameras.size(), 1u);
  EXPECT_EQ(l.cameras[0].clearFlags, engine::render::ClearFlags::SolidColor);
  EXPECT_EQ(l.cameras[0].background, engine::kNoCameraBackground);
  EXPECT_EQ(l.cameras[0].cullingMask, 0u);
}

TEST_F(FixtureSceneTest, WithoutRenderSettingsTheDefaultEnvironmentApplies) {
  world->Find("Environment")->SetActive(false);
  const auto& l = Draw();
  // A newly made list holds the default environment. Comparing with it, rather than with
  // written-out colours, keeps the test valid when the defaults change.
  const engine::render::SceneDrawList defaults;
  EXPECT_EQ(l.ambient, defaults.ambient);
  EXPECT_EQ(l.sky.top, defaults.sky.top);
  EXPECT_TRUE(l.light.enabled);
}

TEST_F(FixtureSceneTest, SteadyFramesAllocateNothing) {
  Draw();  // warm-up: the list grows to its size
  // The list is a fixture member and is refilled on each call, so once it has grown the same scene
  // must fit without any new memory.
  EXPECT_EQ(vhtest::CountAllocations([&] {
              for (int i = 0; i < 3; ++i) Draw();
            }),
            0);
}

// The sprite is 200 by 100 pixels and its object stands at (1, 2, 3). The quad's corner at (0.5,
// 0.5) must land at (2, 2.5, 3), so the quad is 2 by 1 units: 100 pixels to the unit.
TEST_F(SceneTest, SpriteRenderersDrawAQuadOfTheSpritesWorldSize) {
  world->engine().scenes().CreateEmptyScene("test");
  GameObject* go = world->engine().CreateGameObject("Arrow");
  go->transform()->localPosition = {1, 2, 3};
  auto* s = go->AddComponent<engine::SpriteRenderer>();
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = std::make_shared<engine::Texture2D>();
  sprite->texture->width = 200;
  sprite->texture->height = 100;
  sprite->rect = {0, 0, 200, 100};
  s->sprite = sprite;
  const auto& l = Draw();
  ASSERT_EQ(l.draws.size(), 1u);
  EXPECT_EQ(l.draws[0].mesh, FakeResources::kQuad);
  EXPECT_FALSE(l.draws[0].castShadows);
  ExpectNear(l.draws[0].model.MultiplyPoint({0.5f, 0.5f, 0}), {2, 2.5f, 3});
  // A renderer without a sprite is skipped rather than drawn as an empty quad.
  s->sprite = nullptr;
  EXPECT_TRUE(Draw().draws.empty());
}

TEST_F(SceneTest, MeshAndMaterialFieldsReadPrimitivesModelsPathsAndInlineFields) {
  world->engine().scenes().CreateEmptyScene("test");
  std::string error;
  GameObject* root = Build(R"({ "root": { "name": "Set", "children": [
      { "name": "A", "components": [ { "type": "MeshRenderer", "mesh": "Cube",
                                       "material": "Materials/red" } ] },
      { "name": "B", "components": [ { "type": "MeshRenderer", "mesh": "Models/wedge",
                                       "material": "Materials/red" } ] },
      { "name": "C", "components": [ { "type": "MeshRenderer", "mesh": "sphere",
          "material": { "color": "#00FF00", "emissionColor": [0.2, 0.2, 0] , "transparent": true } } ] }
    ] } })",
                           &error);
  ASSERT_NE(root, nullptr) << error;
  auto* a = root->transform()->Find("A")->GetComponent<MeshRenderer>();
  auto* b = root->transform()->Find("B")->GetComponent<MeshRenderer>();
  auto* c = root->transform()->Find("C")->GetComponent<MeshRenderer>();
  // The name "Cube" gives the very same mesh object as "box": it is another name for it, and
  // primitives are shared.
  EXPECT_EQ(a->mesh, engine::Mesh::Primitive("box"));
  EXPECT_EQ(a->material, b->material);  // one instance per material file
  // The wedge: three quads and two triangles.
  EXPECT_EQ(b->mesh->data.TriangleCount(), 8u);
  EXPECT_FALSE(b->mesh->primitive);
  // The hex colour has no alpha digits and the emission array just three numbers; in both cases
  // alpha becomes 1.
  EXPECT_EQ(c->material->color, engine::Color(0, 1, 0, 1));
  EXPECT_TRUE(c->material->transparent);
  EXPECT_EQ(c->material->emissionColor, engine::Color(0.2f, 0.2f, 0, 1));

  // A copy shares the material file but gets its own copy of an inline material.
  GameObject* copy = engine::Instantiate(root);
  ASSERT_NE(copy, nullptr);
  auto* a2 = copy->transform()->Find("A")->GetComponent<MeshRenderer>();
  auto* c2 = copy->transform()->Find("C")->GetComponent<MeshRenderer>();
  EXPECT_EQ(a2->material, a->material);
  EXPECT_EQ(a2->mesh, a->mesh);
  ASSERT_NE(c2->material, nullptr);
  // With a shared inline material, recolouring one copy would recolour the other. The pointers
  // must differ while the values stay equal.
  EXPECT_NE(c2->material, c->material);
  EXPECT_EQ(c2->material->color, c->material->color);
}

TEST_F(SceneTest, BadMeshesAndMaterialsRejectTheFileNamingTheProblem) {
  world->engine().scenes().CreateEmptyScene("test");
  struct Case {
    const char* component;
    const char* expected;
  };
  // Each row has one mistake, and its message must name the bad value, field or file, so that a
  // faulty scene can be found from the message.
  const Case cases[] = {
      {R"({ "type": "MeshRenderer", "mesh": "pyramid" })", "missing mesh 'pyramid'"},
      {R"({ "type": "MeshRenderer", "mesh": "Models/broken" })", "broken.obj"},
      {R"({ "type": "MeshRenderer", "mesh": 3 })", "expected a primitive name or a model path"},
      {R"({ "type": "MeshRenderer", "material": "Materials/none" })", "missing material"},
      {R"({ "type": "MeshRenderer", "material": { "colour": [1, 0, 0] } })",
       "unknown field 'colour' of Material"},
      {R"({ "type": "Camera", "clearFlags": "Skybox2" })", "Skybox2"},
      {R"({ "type": "Light", "shadows": "Sharp" })", "Sharp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    std::string error;
    GameObject* go = Build(
        std::string(R"({ "root": { "name": "Bad", "components": [ )") + c.component + " ] } }",
        &error);
    EXPECT_EQ(go, nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // A failed build must also clean up: no object from the rejected text may stay in the engine.
  EXPECT_EQ(world->engine().Find("Bad"), nullptr);
}

}  // namespace
}  // namespace rstest
