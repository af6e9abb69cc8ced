// The playable window under a virtual X server: the render fixture's lit cube and button are
// drawn, captured and checked pixel by pixel, a click pushed into SDL's event queue fires the
// button, losing focus stops game time, and the screenshot hooks write the frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/window_app.h"
#include "core/player_settings.h"
#include "platform/engine/script_hooks.h"
#include "platform/engine/script_runner.h"
#include "platform/engine/settings_store.h"
#include "platform/render/image.h"
#include "platform/render/scene/camera.h"
#include "platform/render/scene/headless_capture.h"
#include "platform/render/scene/mesh_renderer.h"
#include "platform/render/scene/render_scene_types.h"
#include "platform/render/scene/render_system.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_system.h"
#include "progress/db.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/click_counter.h"
#include "tests/support/headless_world.h"
#include "window_pixels.h"

namespace {

using engine::Color;

struct Pixels {
  engine::render::Image image;
  /// The pixel at x, y from the bottom-left, in 0..1.
  Color At(int x, int y) const {
    size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.rgba[i] / 255.0f, image.rgba[i + 1] / 255.0f, image.rgba[i + 2] / 255.0f};
  }
  /// Top-left origin, as the UI places things.
  Color AtTop(int x, int y) const { return At(x, image.height - 1 - y); }
};

class WindowSmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vhtest::HeadlessWorld::Options o;
    o.assetsDir = std::string(VH_FIXTURES_DIR) + "/render";
    o.registerTypes = [] {
      engine::RegisterRenderSceneTypes();
      vhtest::ClickCounter::Register();
    };
    o.installSystems = [](engine::Engine& e) {
      engine::UiSystem::Install(e);
      engine::InstallRenderScene(e);
    };
    world = std::make_unique<vhtest::HeadlessWorld>(o);
    ASSERT_TRUE(world->LoadScene(0));
    // X without a window manager may move the focus at will; the pause test sets it back.
    world->engine().settings().SetInt(game::WindowApp::kPauseUnfocusedSetting, 0);
    game::WindowAppConfig config;
    config.controllers = false;
    std::string error;
    app = game::WindowApp::Open(world->engine(), config, error);
    ASSERT_NE(app, nullptr) << error;
    dir = world->dataDir();
  }
  void TearDown() override {
    app.reset();
    world.reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      app->PumpEvents();
      app->Frame(1.0 / 60);
    }
  }
  Pixels Capture(const std::string& name) {
    Pixels p;
    std::string path = dir + "/" + name;
    std::string err = app->Capture(path);
    EXPECT_EQ(err, "");
    EXPECT_EQ(engine::render::LoadImageFile(path, p.image), "");
    return p;
  }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(app->window().Handle());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(app->window().Handle());
    e.window.event = what;
    Push(e);
  }
  int clicks() { return world->Find("Canvas")->GetComponent<vhtest::ClickCounter>()->count; }

  std::unique_ptr<vhtest::HeadlessWorld> world;
  std::unique_ptr<game::WindowApp> app;
  std::string dir;
};

bool Reddish(Color c) {
  return c.r > 0.35f && c.g < 0.2f && c.b < 0.2f;
}

TEST_F(WindowSmokeTest, DrawsTheLitCubeAndTheButton) {
  Frames(3);
  ASSERT_EQ(app->window().DrawableWidth(), 1280);
  Pixels p = Capture("frame.png");
  ASSERT_EQ(p.image.width, 1280);
  ASSERT_EQ(p.image.height, 720);

  // The cube where the main camera projects it, lit on one face and darker on another.
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  engine::Vec3 centre = cam->WorldToScreenPoint({0, 0.5f, 0});
  Color c = p.At(static_cast<int>(centre.x), static_cast<int>(centre.y));
  EXPECT_TRUE(Reddish(c)) << c.r << " " << c.g << " " << c.b;
  engine::Vec3 left = cam->WorldToScreenPoint({-0.3f, 0.5f, -0.4f});
  engine::Vec3 right = cam->WorldToScreenPoint({0.4f, 0.5f, -0.3f});
  Color l = p.At(static_cast<int>(left.x), static_cast<int>(left.y));
  Color r = p.At(static_cast<int>(right.x), static_cast<int>(right.y));
  EXPECT_TRUE(Reddish(l) && Reddish(r));
  EXPECT_GT(std::fabs(l.r - r.r), 0.05f) << "both faces lit alike";

  // Sky at the top, grey ground at the bottom middle.
  Color sky = p.AtTop(640, 5);
  EXPECT_GT(sky.b, sky.r);
  Color ground = p.AtTop(900, 600);
  EXPECT_NEAR(ground.r, ground.g, 0.08f);

  // The orange button (bottom-left, 240 x 100 pixels at this size) with its white label.
  Color button = p.AtTop(40, 680);
  EXPECT_GT(button.r, 0.9f);
  EXPECT_NEAR(button.g, 0.5f, 0.08f);
  EXPECT_LT(button.b, 0.1f);
  int white = 0;
  for (int y = 600; y < 690; ++y)
    for (int x = 30; x < 265; ++x) {
      Color w = p.AtTop(x, y);
      if (w.r > 0.9f && w.g > 0.9f && w.b > 0.9f) ++white;
    }
  EXPECT_GT(white, 200) << "no label";

  // A hidden renderer is gone from the next frame.
  world->Find("Cube")->GetComponent<engine::MeshRenderer>()->set_enabled(false);
  Frames(1);
  Pixels hidden = Capture("hidden.png");
  EXPECT_FALSE(Reddish(hidden.At(static_cast<int>(centre.x), static_cast<int>(centre.y))));
}

// What the window shows, as the X server has it, is the frame the renderer drew: the same way
// up, every pixel, whatever state the last pass left behind.
TEST_F(WindowSmokeTest, TheWindowShowsTheFrameItDrew) {
  Frames(3);
  Pixels frame = Capture("frame.png");
  const int w = frame.image.width, h = frame.image.height;
  ASSERT_EQ(w, app->window().DrawableWidth());
  std::string why;
  std::vector<uint8_t> shown = vhtest::ReadWindowPixels(app->window().Handle(), w, h, why);
  if (shown.empty()) GTEST_SKIP() << why;
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* s = &shown[(static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 3];
      const uint8_t* f =
          &frame.image.rgba[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + x) * 4];
      if (s[0] != f[0] || s[1] != f[1] || s[2] != f[2]) ++differing;
    }
  EXPECT_EQ(differing, 0) << "of " << w * h << " pixels";
  // Not a blank window matching a blank frame: the red cube is where the camera puts it.
  engine::Vec3 centre = engine::Camera::main()->WorldToScreenPoint({0, 0.5f, 0});
  EXPECT_TRUE(Reddish(frame.At(static_cast<int>(centre.x), static_cast<int>(centre.y))));
}

TEST_F(WindowSmokeTest, SteadyFramesOfSceneAndUiAllocateNothing) {
  Frames(5);  // uploads, atlases and lists reach their size
  engine::FrameRenderer* frames = app->renderSystem().frames();
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(vhtest::CountAllocations([&] {
              for (int i = 0; i < 3; ++i) frames->Draw(1280, 720);
            }),
            0);
  EXPECT_EQ(frames->sceneList().draws.size(), 2u);
  EXPECT_GT(frames->overlayList().Batches().size(), 0u);
}

TEST_F(WindowSmokeTest, TheGpuCacheFollowsAssetsChangedInPlace) {
  Frames(1);
  engine::FrameRenderer& frames = *app->renderSystem().frames();
  engine::GpuCache& cache = frames.cache();
  engine::render::Renderer& renderer = frames.renderer();

  // A material's colour changed in place reaches the renderer's copy on the next frame.
  auto* cube = world->Find("Cube")->GetComponent<engine::MeshRenderer>();
  engine::render::MaterialId id = cache.MaterialFor(cube->material);
  cube->material->color = Color(0, 0, 1);
  Frames(1);
  EXPECT_EQ(cache.MaterialFor(cube->material), id);
  EXPECT_EQ(renderer.GetMaterial(id)->baseColor, Color(0, 0, 1));

  // Pixels made at run time (a downloaded picture): a new version is uploaded again.
  engine::Texture2D t;
  t.path = "Banners/test";
  t.width = 2;
  t.height = 2;
  t.rgba.assign(16, 255);
  engine::render::TextureId first = cache.TextureFor(t);
  int w = 0, h = 0;
  renderer.TextureSize(first, w, h);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(cache.TextureFor(t), first);
  t.width = 4;
  t.rgba.assign(32, 255);
  ++t.version;
  engine::render::TextureId second = cache.TextureFor(t);
  renderer.TextureSize(second, w, h);
  EXPECT_EQ(w, 4);

  // Pixels that do not fill the picture draw nothing and say so once.
  engine::Texture2D bad;
  bad.path = "Banners/bad";
  bad.width = 64;
  bad.height = 64;
  bad.rgba.assign(16, 0);
  world->ClearLog();
  EXPECT_TRUE(cache.TextureFor(bad).IsEmpty());
  EXPECT_TRUE(cache.TextureFor(bad).IsEmpty());
  EXPECT_EQ(world->CountLines("Banners/bad"), 1);
}

TEST_F(WindowSmokeTest, AClickInTheWindowFiresTheButton) {
  Frames(1);
  PushMouse(SDL_MOUSEBUTTONDOWN, 140, 640);
  PushMouse(SDL_MOUSEBUTTONUP, 140, 640);
  Frames(1);
  EXPECT_EQ(clicks(), 1);
  PushMouse(SDL_MOUSEBUTTONDOWN, 800, 200);  // the 3D view, no widget
  PushMouse(SDL_MOUSEBUTTONUP, 800, 200);
  Frames(1);
  EXPECT_EQ(clicks(), 1);
}

TEST_F(WindowSmokeTest, LosingFocusStopsGameTimeUntilItReturns) {
  world->engine().settings().SetInt(game::WindowApp::kPauseUnfocusedSetting, 1);
  Frames(2);
  // SDL may hand a pushed event over a pump later: wait (a few frames at most) for it.
  auto framesUntilFocus = [&](bool focus) {
    for (int i = 0; i < 5 && world->engine().hasFocus() != focus; ++i) Frames(1);
    return world->engine().hasFocus() == focus;
  };
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_TRUE(framesUntilFocus(false));
  long long stopped = world->engine().frameCount();
  EXPECT_TRUE(app->paused());
  Frames(3);
  EXPECT_EQ(world->engine().frameCount(), stopped);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(framesUntilFocus(true));
  EXPECT_FALSE(app->paused());
  long long resumed = world->engine().frameCount();
  Frames(2);
  EXPECT_EQ(world->engine().frameCount(), resumed + 2);

  // With the setting off the game runs on without focus (and still hears of it).
  world->engine().settings().SetInt(game::WindowApp::kPauseUnfocusedSetting, 0);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_TRUE(framesUntilFocus(false));
  long long unfocused = world->engine().frameCount();
  Frames(2);
  EXPECT_EQ(world->engine().frameCount(), unfocused + 2);
}

TEST_F(WindowSmokeTest, ScreenshotHooksWriteTheFrame) {
  Frames(1);
  std::string why;
  std::string shot = dir + "/script.png";
  EXPECT_EQ(engine::TakeScreenshot(shot, &why), engine::ScreenshotOutcome::kSaved) << why;
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(engine::TakeScreenshot(dir + "/no/such/folder/x.png", &why),
            engine::ScreenshotOutcome::kFailed)
      << "a frame that cannot be written is a failure, not a missing renderer";
  std::string f1 = dir + "/f1.png";
  ASSERT_TRUE(game::DB::screenCapture());
  EXPECT_TRUE(game::DB::screenCapture()(f1));
  EXPECT_TRUE(std::filesystem::exists(f1));
  app.reset();  // a closed window takes its hooks with it
  EXPECT_EQ(engine::TakeScreenshot(shot, &why), engine::ScreenshotOutcome::kNoRenderer);
  EXPECT_FALSE(game::DB::screenCapture());
}

TEST_F(WindowSmokeTest, AScriptRunsInTheWindowOnTheRealClockAndEndsTheLoop) {
  engine::ScriptRunner script(world->engine());
  std::string shot = dir + "/run.png";
  std::string error;
  ASSERT_TRUE(script.LoadText("wait 0.1\nclick Play\nscreenshot " + shot + "\nquit\n", "window.txt",
                              &error))
      << error;
  EXPECT_EQ(app->Run(&script), 0);
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(clicks(), 1);
  EXPECT_GE(world->engine().time().unscaledTime, 0.1);
}

TEST_F(WindowSmokeTest, FullscreenKeysSwitchTheWindow) {
  Frames(1);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(app->window().Handle());
  e.key.keysym.scancode = SDL_SCANCODE_F11;
  Push(e);
  Frames(2);
  EXPECT_TRUE(app->window().IsFullscreen());
  e.key.keysym.scancode = SDL_SCANCODE_RETURN;
  e.key.keysym.mod = KMOD_LALT;
  Push(e);
  Frames(2);
  EXPECT_FALSE(app->window().IsFullscreen());
  EXPECT_EQ(world->engine().settings().GetInt(game::player_settings::kFullscreen), 0)
      << "the keys keep the stored choice";

  // The settings screen only writes the store; the window follows from the next frame.
  world->engine().settings().SetInt(game::player_settings::kFullscreen, 1);
  Frames(2);
  EXPECT_TRUE(app->window().IsFullscreen());
  world->engine().settings().SetInt(game::player_settings::kFullscreen, 0);
  Frames(2);
  EXPECT_FALSE(app->window().IsFullscreen());
}

TEST(HeadlessCaptureSmoke, RendersTheSceneOffScreenOnDemand) {
  vhtest::HeadlessWorld::Options o;
  o.assetsDir = std::string(VH_FIXTURES_DIR) + "/render";
  o.registerTypes = [] {
    engine::RegisterRenderSceneTypes();
    vhtest::ClickCounter::Register();
  };
  o.installSystems = [](engine::Engine& e) {
    engine::UiSystem::Install(e);
    engine::InstallRenderScene(e);
  };
  vhtest::HeadlessWorld world(o);
  ASSERT_TRUE(world.LoadScene(0));
  world.StepFrames(1);
  engine::HeadlessCapture capture(world.engine());
  std::string path = world.dataDir() + "/headless.png";
  ASSERT_EQ(capture.Capture(path), "");
  engine::render::Image img;
  ASSERT_EQ(engine::render::LoadImageFile(path, img), "");
  EXPECT_EQ(img.width, 1280);
  Pixels p{img};
  engine::Vec3 centre = engine::Camera::main()->WorldToScreenPoint({0, 0.5f, 0});
  EXPECT_TRUE(Reddish(p.At(static_cast<int>(centre.x), static_cast<int>(centre.y))));
  EXPECT_GT(p.AtTop(40, 680).r, 0.9f);
}

}  // namespace
