// A restart watched frame by frame as the window shows it: the real game, its render system
// presenting into an off-screen context (under Xvfb or Mesa's software rasteriser), each
// presented frame read back. None may show the new scene before it has started (the HUD over
// an empty sky with the last level's caption): every frame is the loading screen, the level, or
// the fade from one to the other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/scene/frame_renderer.h"
#include "platform/render/scene/render_system.h"
#include "progress/db.h"
#include "tests/support/headless_world.h"

namespace {

constexpr int kW = 640, kH = 360;
constexpr int kStep = 4;  // every fourth pixel of every fourth row is kept

/// A presented frame, thinned out to keep the memory small.
struct Shown {
  std::vector<int> rgb;
  bool loadingScreen = false;  // the loading screen's object existed when it was shown
  int activations = 0;         // scenes activated by then
};

std::vector<int> Thin(const std::vector<uint8_t>& rgba, int w, int h) {
  std::vector<int> out;
  for (int y = 0; y < h; y += kStep)
    for (int x = 0; x < w; x += kStep)
      for (int c = 0; c < 3; ++c) out.push_back(rgba[(static_cast<size_t>(y) * w + x) * 4 + c]);
  return out;
}

/// How far a frame strays from every blend of `a` and `b`: per pixel, the way from a through the
/// frame to b beyond the straight one, averaged (channel units). 0 for a, b and any blend of them.
double Detour(const std::vector<int>& p, const std::vector<int>& a, const std::vector<int>& b) {
  double sum = 0;
  for (size_t i = 0; i < p.size(); i += 3) {
    int pa = 0, pb = 0, ab = 0;
    for (size_t c = i; c < i + 3; ++c) {
      pa += std::abs(p[c] - a[c]);
      pb += std::abs(p[c] - b[c]);
      ab += std::abs(a[c] - b[c]);
    }
    sum += pa + pb - ab;
  }
  return sum / static_cast<double>(p.size() / 3);
}

double Distance(const std::vector<int>& a, const std::vector<int>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
  return sum / static_cast<double>(a.size() / 3);
}

TEST(SceneChangeLook, ARestartNeverPresentsAFrameWithoutTheLevel) {
  vhtest::HeadlessWorld::Options o;
  o.registerTypes = game::RegisterAllTypes;
  o.installSystems = game::InstallGameSystems;
  vhtest::HeadlessWorld w(o);
  std::string error;
  auto context = engine::render::OffscreenContext::Open(error);
  ASSERT_TRUE(context) << error;

  // Level 1 on a record past its first launch, failed by driving straight on.
  ASSERT_TRUE(w.LoadScene(0));
  game::Prefs& prefs = game::Toolbox::DB()->prefs;
  prefs.FirstRun() = false;
  prefs.IsSteerControl() = false;
  auto& open = *(*prefs.GameMode())[0]->LevelUnlocked();
  for (size_t i = 0; i < open.size(); ++i) open[i] = i <= 1;
  prefs.LastSelectedLevel() = 1;
  ASSERT_TRUE(w.LoadScene(2));
  w.StepFrames(1);
  game::GameplayScript* run = game::Toolbox::GameplayScript();
  ASSERT_NE(run, nullptr);
  w.HoldKey(engine::KeyCode::W);
  ASSERT_TRUE(w.StepUntil([&] { return run->levelFailed || run->levelCompleted; }, 40));
  w.ReleaseKey(engine::KeyCode::W);
  ASSERT_TRUE(run->levelFailed);
  ASSERT_TRUE(w.StepUntil([&] { return w.Find("LevelFail") != nullptr; }, 2));

  // From here every frame is drawn and presented as in the window.
  auto frames = engine::FrameRenderer::Create(w.engine(), error);
  ASSERT_TRUE(frames) << error;
  engine::FrameRenderer* renderer = frames.get();
  std::vector<Shown> shown;
  std::vector<uint8_t> rgba;
  engine::RenderSystem& system = engine::RenderSystem::Install(w.engine());
  system.Attach(
      std::move(frames),
      [](int& width, int& height) {
        width = kW;
        height = kH;
      },
      [&](int, int) {
        int width = 0, height = 0;
        ASSERT_TRUE(renderer->renderer().ReadPixels(rgba, width, height));
        shown.push_back({Thin(rgba, width, height), w.Find("Loading") != nullptr,
                         w.engine().scenes().activations()});
      });
  w.StepFrames(3);
  const int before = w.engine().scenes().activations();
  ASSERT_TRUE(w.Click("Restart"));
  ASSERT_TRUE(w.StepUntil([&] { return w.engine().scenes().activations() > before; }, 5));
  // Past the fade, the car at rest at its spawn point.
  w.StepSeconds(1.5);
  system.Detach();

  // The loading screen as last shown before the level went, and the level as it settled.
  int loading = -1;
  for (int i = 0; i < static_cast<int>(shown.size()); ++i)
    if (shown[i].activations == before && shown[i].loadingScreen) loading = i;
  ASSERT_GE(loading, 0) << "the restart showed no loading screen";
  const std::vector<int>& from = shown[loading].rgb;
  const std::vector<int>& to = shown.back().rgb;
  ASSERT_GT(Distance(from, to), 40) << "the loading screen and the level look alike";
  int held = 0, blends = 0;
  for (size_t i = loading + 1; i < shown.size(); ++i) {
    const double detour = Detour(shown[i].rgb, from, to);
    EXPECT_LT(detour, 12) << "frame " << i - loading << " after the loading screen is neither it, "
                          << "the level nor a blend of them";
    if (Distance(shown[i].rgb, from) < 1) ++held;
    const double d = Distance(shown[i].rgb, from);
    if (d > 5 && Distance(shown[i].rgb, to) > 5 && d < Distance(from, to)) ++blends;
  }
  EXPECT_GE(held, 1) << "the loading screen did not stay up while the level started";
  EXPECT_GE(blends, 3) << "no fade from the loading screen into the level";
  context->MakeCurrent();
}

}  // namespace
