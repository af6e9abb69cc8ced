// glTF models in scenes: a mesh field naming a model draws each part with its own material, a
// node path draws one subtree in the node's own frame, and the Model component builds the node
// tree as objects; lights and still meshes as the draw list gets them.
#include "platform/render/scene/model.h"
#include "platform/engine/resources.h"
#include "platform/render/scene/light.h"
#include "platform/render/scene/mesh_renderer.h"
#include "platform/render/scene/model_asset.h"
#include "scene_fixture.h"

namespace rstest {
namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Vec3;

// The extra text lands right after the mesh value's closing quote, so it has to bring its own
// leading comma, as in the material override below.
std::string Renderer(const std::string& mesh, const std::string& extra = "") {
  return R"({ "root": { "name": "Thing", "components": [ { "type": "MeshRenderer", "mesh": ")" +
         mesh + "\"" + extra + " } ] } }";
}

// Names come out in draw order, so comparing the result checks the order of the parts as well as
// their materials. The default handle is tested first because it has no entry in the fake's
// material table, and looking it up there would throw.
std::vector<std::string> MaterialNames(const FakeResources& res,
                                       const engine::render::SceneDrawList& l) {
  std::vector<std::string> names;
  for (const auto& d : l.draws)
    names.push_back(d.material == FakeResources::kDefaultMaterial
                        ? "(default)"
                        : res.MaterialOf(d.material)->name);
  return names;
}

using ModelTest = SceneTest;

TEST_F(ModelTest, AModelDrawsEveryPartWithItsOwnMaterialUnlessTheRendererPaintsThemAll) {
  std::string error;
  ASSERT_TRUE(Build(Renderer("Models/TwoMaterials"), &error)) << error;
  // Draw refills the fixture's list member, which is why the handles below can be read from list.
  // The order is two crate parts first, then the wheel and its marker.
  EXPECT_EQ(MaterialNames(resources, Draw()),
            (std::vector<std::string>{"Red", "Checker", "VertexPaint", "Glow"}));
  const engine::Mesh* red = resources.MeshOf(list.draws[0].mesh);
  // The whole model places the wheel below the crate: 1.5 m down, 2 m ahead.
  const engine::Mesh* paint = resources.MeshOf(list.draws[2].mesh);
  // The wheel reaches 0.3 around its centre at y = -1.5, z = 2, so its lowest point is -1.5 - 0.3
  // = -1.8 and its farthest is 2 + 0.3 = 2.3. Both show the node's offset baked into the mesh.
  EXPECT_NEAR(paint->bounds.min.y, -1.8f, 1e-4f);
  EXPECT_NEAR(paint->bounds.max.z, 2.3f, 1e-4f);
  EXPECT_NEAR(red->bounds.max.x, -0.2f, 1e-4f);

  // The first Thing must be gone before the second is built. Its draws would otherwise be counted
  // too, and Find could meet two objects of the same name.
  world->engine().Destroy(world->Find("Thing"));
  world->StepFrames(1);
  ASSERT_TRUE(Build(Renderer("Models/TwoMaterials", R"(, "material": "Materials/red")"), &error))
      << error;
  // Still four draws: the renderer's material replaces the one on each part but does not merge the
  // parts.
  EXPECT_EQ(MaterialNames(resources, Draw()), (std::vector<std::string>(4, "red")));
}

TEST_F(ModelTest, ANodePathDrawsThatSubtreeInTheNodesOwnFrame) {
  std::string error;
  ASSERT_TRUE(Build(Renderer("Models/TwoMaterials#Wheel"), &error)) << error;
  EXPECT_EQ(MaterialNames(resources, Draw()), (std::vector<std::string>{"VertexPaint", "Glow"}));
  const engine::Mesh* wheel = resources.MeshOf(list.draws[0].mesh);
  const engine::Mesh* marker = resources.MeshOf(list.draws[1].mesh);
  EXPECT_NEAR(wheel->bounds.min.y, -0.3f, 1e-4f);  // the node's own 1.5 m drop is left out
  EXPECT_NEAR(wheel->bounds.max.z, 0.3f, 1e-4f);
  // The marker's centre is 0.6 ahead of the wheel and it reaches 0.15 back from there, giving
  // 0.45.
  EXPECT_NEAR(marker->bounds.min.z, 0.45f, 1e-4f);  // its child keeps its place in front
  auto* r = world->Find("Thing")->GetComponent<MeshRenderer>();
  EXPECT_EQ(r->mesh->path, "Models/TwoMaterials#Wheel");
}

// A mesh field that can't be resolved makes the whole build fail, rather than leaving a renderer
// without a mesh.
TEST_F(ModelTest, BadModelPathsFailTheFileWithTheReason) {
  struct Case {
    const char* mesh;
    const char* reason;
  };
  // The damaged file is tried with and without a node path, and both must report the file itself.
  // Just a part of each message is compared, so the rest of the wording is free to change.
  const Case cases[] = {
      {"Models/TwoMaterials#Axle", "the model has no node 'Axle'"},
      {"Models/damaged", "damaged.glb"},
      {"Models/damaged#Box", "damaged.glb"},
      {"Models/NoSuchCar", "missing mesh 'Models/NoSuchCar'"},
  };
  for (const Case& c : cases) {
    // The string is new for each case, so a message left by an earlier one can't satisfy the
    // check.
    std::string error;
    EXPECT_EQ(Build(Renderer(c.mesh), &error), nullptr) << c.mesh;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.mesh << ": " << error;
  }
}

// The model's tree is Crate, then Wheel, then Marker. The template already holds the first two, so
// the component has to adopt them by name and add just the missing Marker.
TEST_F(ModelTest, TheModelComponentBuildsTheNodeTreeAsObjectsOnce) {
  std::string error;
  // The template names the wheel itself (to give it a tag); the model fills it in.
  GameObject* car = Build(R"({ "root": { "name": "Car",
      "components": [ { "type": "Model", "model": "Models/TwoMaterials" } ],
      "children": [ { "name": "Crate", "children": [ { "name": "Wheel", "tag": "Respawn" } ] } ] } })",
                          &error);
  ASSERT_TRUE(car) << error;
  engine::Transform* crate = car->transform()->Find("Crate");
  ASSERT_TRUE(crate);
  // One child means the template's wheel was reused; a second Wheel beside it would make this two.
  ASSERT_EQ(crate->childCount(), 1);
  engine::Transform* wheel = crate->Find("Wheel");
  ASSERT_TRUE(wheel);
  EXPECT_EQ(wheel->gameObject()->tag, "Respawn");
  // The template gives the wheel no position, so this value can come from the model's node alone.
  EXPECT_EQ(wheel->localPosition, Vec3(0, -1.5f, 2.0f));
  engine::Transform* marker = wheel->Find("Marker");
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->localPosition, Vec3(0, 0, 0.6f));
  // Each object draws only its own node's geometry.
  auto* wr = wheel->gameObject()->GetComponent<MeshRenderer>();
  ASSERT_TRUE(wr && wr->mesh);
  // The ":own" suffix leaves out child nodes. Plain "#Wheel" would bring the marker's part along,
  // and since Marker has its own object here, it would be drawn twice.
  EXPECT_EQ(wr->mesh->path, "Models/TwoMaterials#Wheel:own");
  ASSERT_EQ(wr->mesh->parts.size(), 1u);
  EXPECT_NEAR(wr->mesh->bounds.max.z, 0.3f, 1e-4f);
  EXPECT_EQ(MaterialNames(resources, Draw()),
            (std::vector<std::string>{"Red", "Checker", "VertexPaint", "Glow"}));

  // Turning the wheel object turns what is drawn for it.
  wheel->localRotation = engine::Quat::AngleAxis(90, Vec3::Up());
  // Matrices in the list are those of the last Draw, so the turn shows up only after another one.
  Draw();
  // Draw 3 is the marker, a child of the wheel. Its origin was at z = 2.6; after the quarter turn
  // the 0.6 lies along x and z is back at the wheel's 2.0.
  Vec3 front = list.draws[3].model.MultiplyPoint({0, 0, 0});
  EXPECT_NEAR(std::fabs(front.x), 0.6f, 1e-4f);
  EXPECT_NEAR(front.z, 2.0f, 1e-4f);

  // A copy of the built car builds nothing twice.
  GameObject* copy = engine::Instantiate(car);
  ASSERT_TRUE(copy);
  // The copied Model component gets a frame to run, which is when a second build of the tree would
  // show.
  world->StepFrames(1);
  ASSERT_EQ(copy->transform()->childCount(), 1);
  EXPECT_EQ(copy->transform()->Find("Crate")->childCount(), 1);
  EXPECT_EQ(
      copy->transform()->Find("Crate/Wheel")->gameObject()->GetComponents<MeshRenderer>().size(),
      1u);
}

// The sun gives no lightType and still ends up as the directional light, so that is the type a
// Light has by default. It is also last in the scene, behind two lights that must not take its
// place.
TEST_F(ModelTest, SpotAndPointLightsGoToTheListAndTheSunIsTheFirstDirectionalOne) {
  std::string error;
  ASSERT_TRUE(Build(R"({ "root": { "name": "Lights", "children": [
      { "name": "Head", "position": [1, 0.7, 2], "rotation": [10, 0, 0],
        "components": [ { "type": "Light", "lightType": "Spot", "range": 25, "spotAngle": 50,
                          "color": [1, 0.9, 0.7], "intensity": 2 } ] },
      { "name": "Lamp", "position": [0, 5, 0],
        "components": [ { "type": "Light", "lightType": "Point", "range": 12 } ] },
      { "name": "Sun", "rotation": [90, 0, 0],
        "components": [ { "type": "Light", "intensity": 0.4 } ] } ] } })",
                    &error))
      << error;
  const auto& l = Draw();
  EXPECT_FLOAT_EQ(l.light.intensity, 0.4f);
  // A pitch of 90 degrees points the light's forward axis straight down.
  EXPECT_NEAR(l.light.direction.y, -1, 1e-4f);
  ASSERT_EQ(l.lights.size(), 2u);
  const auto& head = l.lights[0];
  EXPECT_EQ(head.position, Vec3(1, 0.7f, 2));
  EXPECT_FLOAT_EQ(head.spotAngle, 50);
  EXPECT_FLOAT_EQ(head.range, 25);
  EXPECT_FLOAT_EQ(head.intensity, 2);
  // Tipped by 10 degrees, the direction's y is -sin(10°), about -0.17.
  EXPECT_LT(head.direction.y, -0.1f);         // tipped down to the road
  // An angle of zero is what marks a point light in the list, where both kinds share one type.
  EXPECT_FLOAT_EQ(l.lights[1].spotAngle, 0);  // a point light
  EXPECT_FLOAT_EQ(l.lights[1].range, 12);
}

TEST_F(ModelTest, MeshesThatStandStillForAWhileLeaveTheMovingShadowPass) {
  std::string error;
  ASSERT_TRUE(Build(R"({ "root": { "name": "Set", "children": [
      { "name": "Still", "components": [ { "type": "MeshRenderer", "mesh": "box" } ] },
      { "name": "Car", "components": [ { "type": "MeshRenderer", "mesh": "box" } ] } ] } })",
                    &error))
      << error;
  engine::Transform* car = world->Find("Car")->transform();
  std::vector<bool> still, carMoving;
  // The world is not stepped here, so the moving flag has to settle over repeated Draw calls. 40
  // of them must be enough for the still box.
  for (int frame = 0; frame < 40; ++frame) {
    car->localPosition.z += 0.1f;
    Draw();
    still.push_back(list.draws[0].moving);
    carMoving.push_back(list.draws[1].moving);
  }
  EXPECT_TRUE(still.front());  // new: not yet known to stay
  EXPECT_FALSE(still.back());
  // The car shifts 0.1 before each draw and must be flagged as moving in all 40, the first
  // included.
  EXPECT_EQ(std::count(carMoving.begin(), carMoving.end(), false), 0);
  car->localPosition.z += 0.0f;
  for (int frame = 0; frame < 40; ++frame) Draw();
  EXPECT_FALSE(list.draws[1].moving);  // parked
}

// The camera stands far from the origin so that drops placed around the origin, or around the Rain
// object, would fail the range checks.
TEST_F(ModelTest, RainFallsAroundTheCameraAndWetsTheGroundWhileItIsOn) {
  std::string error;
  ASSERT_TRUE(Build(R"({ "root": { "name": "Set", "children": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [100, 3, -40],
        "components": [ { "type": "Camera" } ] },
      { "name": "Rain", "components": [ { "type": "Precipitation", "intensity": 0.5,
                                          "count": 400, "radius": 10, "height": 8 } ] } ] } })",
                    &error))
      << error;
  world->StepFrames(1);
  Draw();
  EXPECT_FLOAT_EQ(list.weather.wetness, 0.5f);
  EXPECT_FLOAT_EQ(list.weather.snow, 0.0f);
  ASSERT_EQ(list.draws.size(), 200u);  // half the drops at half the intensity
  std::vector<float> heights;
  // Drops must lie within the radius of 10 around x = 100 and z = -40, and between the ground and
  // the height of 8. The extra 0.01 allows for rounding.
  for (const auto& d : list.draws) {
    Vec3 p = d.model.MultiplyPoint({0, 0, 0});
    EXPECT_LE(std::fabs(p.x - 100), 10.01f);
    EXPECT_LE(std::fabs(p.z + 40), 10.01f);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, 8.01f);
    EXPECT_FALSE(d.castShadows);
    // Heights are kept by draw index; the comparison below relies on a drop keeping its index from
    // one Draw to the next.
    heights.push_back(p.y);
  }
  world->StepSeconds(0.1);
  Draw();
  int fell = 0;
  for (size_t i = 0; i < heights.size(); ++i)
    fell += list.draws[i].model.MultiplyPoint({0, 0, 0}).y < heights[i] ? 1 : 0;
  EXPECT_GT(fell, 150);  // all but those that wrapped round to the top

  // Both the drops and the wetness must go with the very next Draw, without a world step in
  // between.
  world->Find("Rain")->SetActive(false);
  Draw();
  EXPECT_TRUE(list.draws.empty());
  EXPECT_FLOAT_EQ(list.weather.wetness, 0.0f);
}

TEST_F(ModelTest, SnowTintsTheGround) {
  std::string error;
  ASSERT_TRUE(Build(R"({ "root": { "name": "Snow", "components": [
      { "type": "Camera" }, { "type": "Precipitation", "kind": "Snow", "intensity": 0.8 } ] } })",
                    &error))
      << error;
  Draw();
  EXPECT_FLOAT_EQ(list.weather.snow, 0.8f);
  EXPECT_FLOAT_EQ(list.weather.wetness, 0.0f);
  // No count is given, so the default applies: 560 draws at intensity 0.8 means 700 flakes at full
  // strength.
  EXPECT_EQ(list.draws.size(), 560u);
}

}  // namespace
}  // namespace rstest
