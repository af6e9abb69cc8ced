// A glTF model on screen: each part in its own material, the picture the right way round, vertex
// colours and glow, and a wheel object that turns what is drawn.
#include "look_fixture.h"
#include "platform/engine/game_object.h"

namespace rstest {
namespace {

using engine::Vec3;

// Channel values run from 0 to 255, as the read-back pixels do, and Near lets each one be off by
// 10.
const Rgb kRed{230, 26, 26}, kYellow{255, 220, 0}, kBlue{30, 60, 220}, kGreen{20, 180, 40},
    kWhite{255, 255, 255}, kMagenta{255, 0, 255}, kGlow{255, 188, 0};

// Both arguments are pasted in as raw JSON: camera is a run of fields with no comma at its end,
// because one follows here, and model is one whole object.
std::string Scene(const std::string& camera, const std::string& model) {
  return R"({ "root": { "name": "Set", "children": [
    { "name": "Main Camera", "tag": "MainCamera", )" +
         camera + R"(,
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 3 } ] },
    )" + model +
         " ] } }";
}

TEST_F(LookTest, AModelShowsEachPartInItsOwnMaterialAndThePictureUpright) {
  std::string error;
  ASSERT_TRUE(Build(Scene(R"("position": [0, 0, -10])",
                          R"({ "name": "Crate", "components": [
                                 { "type": "MeshRenderer", "mesh": "Models/TwoMaterials" } ] })"),
                    &error))
      << error;
  Render();
  struct Probe {
    const char* what;
    Vec3 at;
    Rgb want;
  };
  // The picture is centred on x = 1, y = 0 and is probed 0.4 to each side, with a different colour
  // in each quarter. A mirrored or upside-down picture therefore swaps colours and fails.
  const Probe probes[] = {
      {"red half, on the model's +x side", {-1, 0, -0.8f}, kRed},
      {"picture top-left", {0.6f, 0.4f, -0.8f}, kYellow},
      {"picture top-right", {1.4f, 0.4f, -0.8f}, kBlue},
      {"picture bottom-left", {0.6f, -0.4f, -0.8f}, kGreen},
      {"picture bottom-right", {1.4f, -0.4f, -0.8f}, kWhite},
      {"wheel in its vertex colour", {0, -1.5f, 1.7f}, kMagenta},
  };
  for (const Probe& p : probes) {
    Rgb got = AtWorld(p.at);
    EXPECT_TRUE(Near(got, p.want)) << p.what << ": " << got << " wanted " << p.want;
  }
}

TEST_F(LookTest, TurningAWheelObjectTurnsItsPartOnScreen) {
  std::string error;
  // Seen from above: the marker glows at the wheel's front.
  ASSERT_TRUE(Build(Scene(R"("position": [0, 10, 1], "rotation": [90, 0, 0])",
                          R"({ "name": "Car", "components": [
                                 { "type": "Model", "model": "Models/TwoMaterials" } ] })"),
                    &error))
      << error;
  world->StepFrames(1);
  Render();
  // The marker sits 0.6 ahead of the wheel's centre at z = 2, hence z = 2.6.
  EXPECT_TRUE(Near(AtWorld({0, -1.5f, 2.6f}), kGlow)) << AtWorld({0, -1.5f, 2.6f});
  EXPECT_TRUE(Near(AtWorld({0, -1.5f, 2.0f}), kMagenta)) << AtWorld({0, -1.5f, 2.0f});

  engine::Transform* wheel = world->Find("Wheel")->transform();
  wheel->localRotation = engine::Quat::AngleAxis(90, Vec3::Up());
  // AtWorld reads the pixels kept by the last Render, so without this second draw the checks below
  // would still see the unturned wheel.
  Render();
  EXPECT_FALSE(Near(AtWorld({0, -1.5f, 2.6f}), kGlow)) << "the marker stayed";
  Vec3 turned = wheel->TransformPoint({0, 0, 0.6f});
  // A quarter turn about the up axis moves the 0.6 from z to x. The sign depends on the turning
  // direction, so just the distance is checked.
  EXPECT_NEAR(std::fabs(turned.x), 0.6f, 1e-4f);
  EXPECT_TRUE(Near(AtWorld(turned), kGlow)) << AtWorld(turned);
}

}  // namespace
}  // namespace rstest
