// Weather as the player sees it: rain visibly falls (the sky's pixels change from frame to frame)
// and darkens the ground; snow falls too and settles on the ground as a white tint. The same
// camera over the same ground, drawn dry, in rain and in snow.
#include "look_fixture.h"
#include "platform/engine/game_object.h"

namespace rstest {
namespace {

// Looking along the ground to the horizon: the upper part of the picture is sky, the lower the
// ground, both far from the drops' near end so a few drops cover little of either.
std::string Set(const char* weather) {
  return std::string(R"({ "root": { "name": "Set", "children": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0], "rotation": [8, 0, 0],
    "components": [ { "type": "Camera", "fieldOfView": 60 } ] },
  { "name": "Sun", "rotation": [50, 30, 0], "components": [ { "type": "Light", "shadows": "None" } ] },
  { "name": "Environment", "components": [ { "type": "RenderSettings", "ambientLight": [0.35, 0.35, 0.35] } ] },
  { "name": "Ground", "scale": [20, 1, 20],
    "components": [ { "type": "MeshRenderer", "mesh": "plane", "material": { "color": [0.45, 0.45, 0.47] } } ] })") +
         weather + "] } }";
}
const char* kDry = "";
const char* kRain =
    R"(, { "name": "Rain", "components": [ { "type": "Precipitation", "kind": "Rain" } ] })";
const char* kSnow =
    R"(, { "name": "Snow", "components": [ { "type": "Precipitation", "kind": "Snow" } ] })";

class WeatherTest : public LookTest {
 protected:
  /// A new world (and renderer) for the next set.
  void Fresh() {
    context->MakeCurrent();
    frames.reset();
    world.reset();  // one engine at a time
    world = std::make_unique<vhtest::HeadlessWorld>(RenderWorldOptions());
    std::string error;
    frames = engine::FrameRenderer::Create(world->engine(), error);
    ASSERT_TRUE(frames) << error;
  }
  /// Builds the set, lets `seconds` of the fall run and draws a frame.
  void Show(const char* weather, double seconds = 0.5) {
    std::string error;
    ASSERT_TRUE(Build(Set(weather), &error)) << error;
    world->StepSeconds(seconds);
    Render();
  }
  /// Mean brightness (r + g + b) of the ground in front of the camera.
  float Ground() const {
    float sum = 0;
    int n = 0;
    for (int y = 10; y < height / 5; y += 2)
      for (int x = width / 4; x < width * 3 / 4; x += 2, ++n) {
        Rgb p = At(x, y);
        sum += static_cast<float>(p.r + p.g + p.b);
      }
    return sum / static_cast<float>(n);
  }
  /// Sky pixels (the top quarter) that differ from `before` by more than a little.
  int SkyChanged(const std::vector<uint8_t>& before) const {
    int changed = 0;
    for (int y = height * 3 / 4; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        int d = 0;
        for (int c = 0; c < 3; ++c) d += std::abs(pixels[i + c] - before[i + c]);
        changed += d > 24;
      }
    return changed;
  }
};

TEST_F(WeatherTest, RainFallsAcrossTheSkyAndDarkensTheGround) {
  Show(kDry);
  const float dry = Ground();
  std::vector<uint8_t> before = pixels;
  world->StepSeconds(0.1);
  Render();
  EXPECT_EQ(SkyChanged(before), 0) << "a dry sky stands still";

  Fresh();
  Show(kRain);
  if (const char* dir = std::getenv("VH_LOOK_SHOTS"))
    frames->Capture(std::string(dir) + "/rain.png");
  const float wet = Ground();
  EXPECT_LT(wet, dry * 0.85f) << "wet ground " << wet << " against dry " << dry;
  // Drops a tenth of a second later are elsewhere: streaks come and go across the sky.
  before = pixels;
  world->StepSeconds(0.1);
  Render();
  const int changed = SkyChanged(before);
  EXPECT_GT(changed, width * height / 4 / 500) << "hardly any drop moved in the sky";
  EXPECT_LT(changed, width * height / 4 / 4) << "the sky itself changed, not the drops";
}

TEST_F(WeatherTest, SnowFallsAndSettlesWhiteOnTheGround) {
  Show(kDry);
  const Rgb dry = AtWorld({0, 0, 8});
  Fresh();
  Show(kSnow);
  if (const char* dir = std::getenv("VH_LOOK_SHOTS"))
    frames->Capture(std::string(dir) + "/snow.png");
  const Rgb white = AtWorld({0, 0, 8});
  EXPECT_GT(white.r + white.g + white.b, (dry.r + dry.g + dry.b) * 3 / 2)
      << "snowy ground " << white << " against bare " << dry;
  EXPECT_GE(white.b, white.r) << "snow is a cold white";
  std::vector<uint8_t> before = pixels;
  world->StepSeconds(0.2);
  Render();
  EXPECT_GT(SkyChanged(before), 20) << "no flake moved";
}

}  // namespace
}  // namespace rstest
