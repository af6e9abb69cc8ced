// Shadows at the default settings: their edges are soft lines, not stairs, and the still world's
// shadow map is drawn once while nothing still moves.
#include <numeric>

#include "look_fixture.h"
#include "platform/engine/game_object.h"

namespace rstest {
namespace {

// A long wall turned 30 degrees throws a straight diagonal shadow edge onto the ground, seen
// from straight above.
const char* kWallScene = R"({ "root": { "name": "Set", "children": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 5, 1.2], "rotation": [90, 0, 0],
    "components": [ { "type": "Camera", "fieldOfView": 60 } ] },
  { "name": "Sun", "rotation": [55, 0, 0], "components": [ { "type": "Light", "shadowStrength": 1 } ] },
  { "name": "Environment", "components": [ { "type": "RenderSettings", "ambientLight": [0.25, 0.25, 0.25] } ] },
  { "name": "Ground", "scale": [4, 1, 4],
    "components": [ { "type": "MeshRenderer", "mesh": "plane", "material": { "color": [0.8, 0.8, 0.8] } } ] },
  { "name": "Wall", "position": [0, 1, 0], "rotation": [0, -30, 0], "scale": [12, 2, 0.3],
    "components": [ { "type": "MeshRenderer", "mesh": "box", "material": { "color": [0.3, 0.3, 0.8] } } ] }
] } })";

TEST_F(LookTest, ShadowEdgesAreSmoothLinesNotStairs) {
  std::string error;
  ASSERT_TRUE(Build(kWallScene, &error)) << error;
  Render();
  // VH_LOOK_SHOTS=<folder> keeps the picture for a person to look at.
  if (const char* dir = std::getenv("VH_LOOK_SHOTS"))
    frames->Capture(std::string(dir) + "/shadow-edge.png");
  auto lum = [this](int x, int y) {
    Rgb p = At(x, y);
    return static_cast<float>(p.r + p.g + p.b);
  };
  // Lit ground well beyond the shadow, shadowed ground just past the wall.
  const float lit = lum(width / 2, height - 5);
  const float dark = lum(width / 2, height / 2 - 20);
  ASSERT_GT(lit - dark, 150) << "no shadow to measure";
  const float mid = (lit + dark) / 2;
  // In each column, where the far edge of the shadow crosses halfway, to a fraction of a pixel.
  std::vector<float> xs, ys;
  for (int x = 40; x < width - 40; x += 2) {
    for (int y = height - 6; y > 0; --y) {
      float above = lum(x, y + 1), here = lum(x, y);
      if (above >= mid && here < mid) {
        xs.push_back(static_cast<float>(x));
        ys.push_back(static_cast<float>(y) + (mid - here) / (above - here));
        break;
      }
    }
  }
  ASSERT_GT(xs.size(), 100u);
  // The edge is a straight line; stairs show as the crossing standing still for several
  // columns and then jumping, far from the line through them all.
  const float n = static_cast<float>(xs.size());
  const float mx = std::accumulate(xs.begin(), xs.end(), 0.0f) / n;
  const float my = std::accumulate(ys.begin(), ys.end(), 0.0f) / n;
  float sxy = 0, sxx = 0;
  for (size_t i = 0; i < xs.size(); ++i) {
    sxy += (xs[i] - mx) * (ys[i] - my);
    sxx += (xs[i] - mx) * (xs[i] - mx);
  }
  const float slope = sxy / sxx;
  EXPECT_NEAR(std::fabs(slope), std::tan(30 * 3.14159265f / 180), 0.08f) << "not the wall's edge";
  float worst = 0;
  for (size_t i = 0; i < xs.size(); ++i)
    worst = std::max(worst, std::fabs(ys[i] - (my + slope * (xs[i] - mx))));
  EXPECT_LT(worst, 1.25f) << "the shadow edge strays from a line by " << worst << " px";
}

TEST_F(LookTest, TheStillWorldsShadowsAreDrawnOnceWhileOnlyACarMoves) {
  std::string error;
  ASSERT_TRUE(Build(kWallScene, &error)) << error;
  ASSERT_TRUE(Build(R"({ "root": { "name": "Car", "position": [3, 0.5, 2],
      "components": [ { "type": "MeshRenderer", "mesh": "box" } ] } })",
                    &error))
      << error;
  engine::Transform* car = world->Find("Car")->transform();
  uint32_t stillRenders = 0;
  for (int frame = 0; frame < 60; ++frame) {
    car->localPosition.x -= 0.05f;
    Render();
    stillRenders += frames->renderer().Stats().stillShadowRenders;
  }
  // The first frame and the one after the wall settles as still; the moving car never.
  EXPECT_LE(stillRenders, 2u);
  EXPECT_GT(frames->renderer().Stats().shadowDrawCalls, 0u);
  world->Find("Wall")->transform()->localPosition.y += 0.5f;  // a still caster moves after all
  Render();
  EXPECT_EQ(frames->renderer().Stats().stillShadowRenders, 1u);
}

TEST_F(LookTest, AFollowCameraKeepsTheStillShadowsUntilItTravelsFar) {
  std::string error;
  ASSERT_TRUE(Build(kWallScene, &error)) << error;
  engine::Transform* cam = world->Find("Main Camera")->transform();
  // Tilted like a chase camera, so moving it changes where the shadowed square lies along the
  // light as well as across it.
  cam->localRotation = engine::Quat::Euler(35, 20, 0);
  Render();
  uint32_t stillRenders = 0;
  for (int frame = 0; frame < 40; ++frame) {  // 2 cm a frame: 80 cm, a fraction of a step
    cam->localPosition.z += 0.02f;
    Render();
    stillRenders += frames->renderer().Stats().stillShadowRenders;
  }
  EXPECT_LE(stillRenders, 1u) << "the still map was redrawn as the camera crept forward";
  cam->localPosition.z += 40;  // far away: the square has moved and the map follows it
  Render();
  EXPECT_EQ(frames->renderer().Stats().stillShadowRenders, 1u);
}

}  // namespace
}  // namespace rstest
