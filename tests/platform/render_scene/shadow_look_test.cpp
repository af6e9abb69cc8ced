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

// A wide yard seen from high up: pillars spread over the whole shadowed square, out to its sides
// where a step of the square brings new texels into view, and a car.
std::string YardScene() {
  std::string pillars;
  for (int i = 0; i < 24; ++i) {
    const int x = -46 + (i % 8) * 13, z = 6 + (i / 8) * 9;
    pillars +=
        R"(, { "name": "Pillar)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) +
        ", 1.5, " + std::to_string(z) +
        R"(], "scale": [1, 3, 1], "components": [ { "type": "MeshRenderer", "mesh": "box" } ] })";
  }
  return R"({ "root": { "name": "Set", "children": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 28, -14], "rotation": [55, 0, 0],
    "components": [ { "type": "Camera", "fieldOfView": 90 } ] },
  { "name": "Sun", "rotation": [55, 20, 0], "components": [ { "type": "Light", "shadowStrength": 1 } ] },
  { "name": "Environment", "components": [ { "type": "RenderSettings", "ambientLight": [0.25, 0.25, 0.25] } ] },
  { "name": "Ground", "scale": [16, 1, 16],
    "components": [ { "type": "MeshRenderer", "mesh": "plane", "material": { "color": [0.8, 0.8, 0.8] } } ] },
  { "name": "Car", "position": [-4, 0.6, 14], "scale": [1.8, 1.2, 4],
    "components": [ { "type": "MeshRenderer", "mesh": "box", "material": { "color": [0.8, 0.2, 0.2] } } ] })" +
         pillars + "] } }";
}

// The kept shadow map is updated in part (a step of the square, a still caster that moves, a
// car driving), and the picture must then be the one a renderer drawing everything afresh gives:
// no stale car shadow, no shadow lost in a strip that came into view, none shifted the wrong way.
TEST_F(LookTest, PartialShadowUpdatesMatchAFreshDrawing) {
  struct Case {
    const char* name;
    void (*change)(vhtest::HeadlessWorld& w, int frame);
    int frames;
    bool stillChanges;          // the still world's shadows are drawn anew (in part)
    bool drawsNothing = false;  // nothing changed in the map: no shadow draw at all
  };
  static const Case kCases[] = {
      {"a car drives",
       [](vhtest::HeadlessWorld& w, int) { w.Find("Car")->transform()->localPosition.x += 0.15f; },
       30, false},
      {"the square steps sideways",
       [](vhtest::HeadlessWorld& w, int) {
         w.Find("Main Camera")->transform()->localPosition.x += 3.0f;
       },
       6, true},
      {"the square steps forward and back",
       [](vhtest::HeadlessWorld& w, int f) {
         w.Find("Main Camera")->transform()->localPosition.z += f < 3 ? 4.0f : -9.0f;
       },
       4, true},
      {"a car stops (still a moving caster for a while)",
       [](vhtest::HeadlessWorld& w, int) { w.Find("Car")->transform()->localPosition.z = 20; }, 3,
       false, true},
      {"a car is put back where it started",
       [](vhtest::HeadlessWorld& w, int) { w.Find("Car")->transform()->localPosition.z -= 6; }, 1,
       false},
      {"a still pillar is moved",
       [](vhtest::HeadlessWorld& w, int f) {
         if (f == 0) w.Find("Pillar6")->transform()->localPosition.x -= 6.0f;
       },
       1, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    frames.reset();
    world = std::make_unique<vhtest::HeadlessWorld>(RenderWorldOptions());
    context->MakeCurrent();
    std::string error;
    // At the full size throughout: a picture the dynamic scale made smaller would differ anyway.
    world->engine().settings().SetInt(engine::FrameRenderer::kDynamicScaleSetting, 0);
    frames = engine::FrameRenderer::Create(world->engine(), error);
    ASSERT_TRUE(frames) << error;
    ASSERT_TRUE(Build(YardScene(), &error)) << error;
    engine::Transform* carTransform = world->Find("Car")->transform();
    // The car drives from the start, so it is a moving caster throughout, while the rest settles
    // into the still world's shadows (a mesh counts as still after 30 frames without moving).
    for (int f = 0; f < 32; ++f) {
      carTransform->localPosition.z += 0.1f;
      Render();
    }
    uint32_t renders = 0, whole = 0, draws = 0;
    for (int f = 0; f < c.frames; ++f) {
      carTransform->localPosition.z += 0.1f;
      c.change(*world, f);
      Render();
      renders += frames->renderer().Stats().stillShadowRenders;
      whole += frames->renderer().Stats().stillShadowFullRenders;
      // (The first frame of a case still moves the car.)
      if (f > 0) draws += frames->renderer().Stats().shadowDrawCalls;
    }
    if (c.drawsNothing) {
      EXPECT_EQ(draws, 0u) << "shadows drawn though nothing moved";
    }
    EXPECT_EQ(whole, 0u) << "the map was drawn whole";
    EXPECT_EQ(renders > 0, c.stillChanges);
    const std::vector<uint8_t> kept = pixels;

    std::unique_ptr<engine::FrameRenderer> fresh =
        engine::FrameRenderer::Create(world->engine(), error);
    ASSERT_TRUE(fresh) << error;
    fresh->Draw(kW, kH);
    int w = 0, h = 0;
    ASSERT_TRUE(fresh->renderer().ReadPixels(pixels, w, h));
    EXPECT_EQ(fresh->renderer().Stats().stillShadowFullRenders, 1u);
    ASSERT_EQ(pixels.size(), kept.size());
    // Texels on a caster's very edge may fall either way; a stale or missing shadow is a patch.
    int differ = 0;
    for (size_t i = 0; i < kept.size(); i += 4) {
      int d = 0;
      for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(kept[i + k] - pixels[i + k]));
      differ += d > 24;
    }
    EXPECT_LT(differ, kW * kH / 20000) << differ << " pixels differ from a fresh drawing";
    if (const char* dir = std::getenv("VH_LOOK_SHOTS")) {
      frames->Capture(std::string(dir) + "/yard-" + std::to_string(&c - kCases) + ".png");
      fresh->Capture(std::string(dir) + "/yard-" + std::to_string(&c - kCases) + "-fresh.png");
    }
    fresh.reset();
  }
}

}  // namespace
}  // namespace rstest
