#include "app/window_app.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/app_main.h"
#include "core/player_settings.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_system.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/cursor.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/script_hooks.h"
#include "platform/engine/script_runner.h"
#include "platform/render/image.h"
#include "platform/render/scene/render_scene.h"
#include "platform/render/scene/render_system.h"
#include "platform/ui/ui_system.h"
#include "progress/db.h"

namespace game {

namespace {

// The desktop's task bar and window switcher show the game's own icon.
void SetWindowIcon(engine::render::Window& window, engine::Engine& engine) {
  engine::render::Image icon;
  const std::string path = engine.config().assetsDir + "/Icons/vornhallow.png";
  if (std::string err = engine::render::LoadImageFile(path, icon); !err.empty()) {
    engine.log().Write(engine::LogLevel::Warning, "window: no icon: " + err);
    return;
  }
  // Our images are stored bottom row first; SDL wants the top row first.
  const int pitch = icon.width * 4;
  std::vector<uint8_t> topDown(icon.rgba.size());
  for (int y = 0; y < icon.height; ++y)
    std::copy_n(&icon.rgba[static_cast<size_t>((icon.height - 1 - y) * pitch)], pitch,
                &topDown[static_cast<size_t>(y * pitch)]);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), icon.width, icon.height,
                                                            32, pitch, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window.Handle(), surface);
  SDL_FreeSurface(surface);
}

}  // namespace

std::unique_ptr<WindowApp> WindowApp::Open(engine::Engine& engine, const WindowAppConfig& config,
                                           std::string& error) {
  std::unique_ptr<WindowApp> app(new WindowApp(engine));
  app->window_ = engine::render::Window::Open(config.window, error);
  if (!app->window_) return nullptr;
  auto frames = engine::FrameRenderer::Create(engine, error);
  if (!frames) return nullptr;
  // House ads draw over the game and, while a full-screen one is up, take every event.
  engine::ads::AdSdk& ads = engine::ads::AdSystem::Of(engine).sdk();
  app->adInput_ = std::make_unique<engine::ads::AdSdlInput>(ads);
  frames->drawOnTop = [&ads](engine::render::OverlayList& overlay, int w, int h,
                             engine::render::Font& font) {
    engine::ads::DrawAds(ads, w, h, font, overlay);
  };
  engine.log().Write(engine::LogLevel::Info, "window: " + app->window_->Description());
  if (const std::string& note = app->window_->PreloadNote(); !note.empty())
    engine.log().Write(engine::LogLevel::Debug, "window: GL libraries loaded ahead: " + note);
  SDL_SetWindowMinimumSize(app->window_->Handle(), kMinWidth, kMinHeight);
  SetWindowIcon(*app->window_, engine);
  namespace ps = player_settings;
  app->fullscreenSetting_ = ps::Switch(ps::kFullscreen, false);
  app->vsyncSetting_ = ps::Switch(ps::kVsync, true);
  app->vsyncAllowed_ = config.window.vsync;
  if (app->fullscreenSetting_ && !app->window_->IsFullscreen()) app->window_->SetFullscreen(true);
  app->vsync_ = app->vsyncAllowed_ && app->vsyncSetting_ && app->window_->SetVsync(true);

  engine::render::Window* window = app->window_.get();
  engine::render::Renderer* renderer = &frames->renderer();
  app->render_ = &engine::RenderSystem::Install(engine);
  app->render_->Attach(
      std::move(frames),
      [window](int& w, int& h) {
        w = window->DrawableWidth();
        h = window->DrawableHeight();
      },
      [window, renderer](int w, int h) {
        renderer->Present(w, h);
        window->SwapBuffers();
      });
  app->NoteVsync();
  app->input_ = std::make_unique<SdlInput>(engine, config.controllers);
  app->input_->onToggleFullscreen = [self = app.get(), window] {
    window->ToggleFullscreen();
    self->fullscreenSetting_ = window->IsFullscreen();
    player_settings::SetSwitch(player_settings::kFullscreen, self->fullscreenSetting_);
  };

  WindowApp* self = app.get();
  engine.scriptHooks().screenshot = [self](const std::string& file, std::string* why) {
    std::string err = self->Capture(file);
    if (!err.empty() && why) *why = err;
    return err.empty() ? engine::ScreenshotOutcome::kSaved : engine::ScreenshotOutcome::kFailed;
  };
  DB::screenCapture() = [self, &engine](const std::string& path) {
    std::string err = self->Capture(path);
    if (!err.empty()) engine.log().Write(engine::LogLevel::Error, err);
    return err.empty();
  };
  return app;
}

WindowApp::~WindowApp() {
  engine_.scriptHooks().screenshot = nullptr;
  DB::screenCapture() = nullptr;
  if (window_) window_->MakeCurrent();
  if (render_) render_->Detach();  // GL objects go while the window's context is current
  input_.reset();
  window_.reset();
}

SurfaceSize WindowApp::surface() const {
  SurfaceSize s;
  s.windowWidth = window_->Width();
  s.windowHeight = window_->Height();
  s.drawableWidth = window_->DrawableWidth();
  s.drawableHeight = window_->DrawableHeight();
  return s;
}

std::string WindowApp::Capture(const std::string& path) {
  return render_->Capture(path);
}

void WindowApp::PumpEvents() {
  SDL_Event e;
  while (window_->PollEvent(e)) {
    // Sizes may change between events (a resize, fullscreen): map each with the current ones.
    SurfaceSize s = surface();
    adInput_->SetSizes(s.windowWidth, s.windowHeight, s.drawableWidth, s.drawableHeight);
    if (!adInput_->Handle(e)) input_->Handle(e, s);
    SyncFocus();
  }
  input_->PlayRumble();
  SurfaceSize s = surface();
  if (auto* ui = engine::UiSystem::Find())
    ui->SetScreenSize({static_cast<float>(s.drawableWidth), static_cast<float>(s.drawableHeight)});
  if (auto* scene = engine::RenderScene::Find())
    scene->SetScreenSize(s.drawableWidth, s.drawableHeight);
}

void WindowApp::ApplyDisplaySettings() {
  namespace ps = player_settings;
  if (bool f = ps::Switch(ps::kFullscreen, false); f != fullscreenSetting_) {
    fullscreenSetting_ = f;
    window_->SetFullscreen(f);
  }
  if (bool v = ps::Switch(ps::kVsync, true); v != vsyncSetting_) {
    vsyncSetting_ = v;
    bool on = v && vsyncAllowed_;
    vsync_ = window_->SetVsync(on) && on;
    NoteVsync();
  }
}

void WindowApp::NoteVsync() {
  engine::FrameRenderer* frames = render_ ? render_->frames() : nullptr;
  if (!frames) return;
  double interval = 0;
  if (vsync_) {
    SDL_DisplayMode mode{};
    const bool known =
        SDL_GetWindowDisplayMode(window_->Handle(), &mode) == 0 && mode.refresh_rate > 0;
    interval = 1.0 / (known ? mode.refresh_rate : 60);
  }
  frames->SetDisplayInterval(interval);
}

void WindowApp::SyncFocus() {
  bool f = window_->HasFocus();
  if (f == focused_) return;
  focused_ = f;
  // Keys and touches held when the focus went would otherwise stay down for good.
  if (!f) input_->ReleaseAll();
  engine_.SetFocus(f);
  // While game time stands still without the focus, its sound stands still too; on return the
  // game's own pause state (a pause screen, an ad) is put back as it was.
  if (!f && paused()) {
    audioWasPaused_ = engine::AudioListener::pause();
    engine::AudioListener::set_pause(true);
    holdingAudio_ = true;
  } else if (f && holdingAudio_) {
    engine::AudioListener::set_pause(audioWasPaused_);
    holdingAudio_ = false;
  }
}

bool WindowApp::paused() const {
  if (focused_) return false;
  static const std::string key = kPauseUnfocusedSetting;  // no string built per frame
  return engine_.settings().GetInt(key, 1) != 0;
}

bool WindowApp::done() const {
  return window_->QuitRequested() || engine_.quitRequested();
}

void WindowApp::Frame(double dt) {
  if (paused()) {
    render_->PresentAgain();
    SDL_WaitEventTimeout(nullptr, 100);  // sleep until something happens
    return;
  }
  engine_.Tick(dt);
  ApplyDisplaySettings();
  // Game code (the follow camera) may hide the pointer; only a change reaches SDL.
  if (engine::Cursor::visible != cursorShown_) {
    cursorShown_ = engine::Cursor::visible;
    SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);
  }
}

void WindowApp::NoteFrameShown() {
  const engine::Scene* scene = engine_.scenes().activeScene();
  const int index = scene ? scene->buildIndex : -1;
  if (index == shownScene_) return;
  // While a new scene's objects start, the window keeps showing the frame before the change: the
  // scene is shown once its own picture is.
  if (engine::FrameRenderer* frames = render_->frames(); frames && frames->lastDrawHeld()) return;
  shownScene_ = index;
  // On the monotonic clock, so that a launch-time measurement outside can subtract its own start.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[128];
  std::snprintf(line, sizeof line, "window: first frame of scene %d shown at %.6f s (monotonic)",
                index, static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9);
  engine_.log().Write(engine::LogLevel::Debug, line);
}

int WindowApp::Run(engine::ScriptRunner* script) {
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  for (;;) {
    PumpEvents();
    if (window_->QuitRequested()) break;
    if (script && !paused()) {
      auto status = script->Poll();
      if (status == engine::ScriptRunner::Status::Failed) {
        std::printf("%s\n", script->error().c_str());
        std::fflush(stdout);
        return engine::ScriptRunner::kFailureExitCode;
      }
      if (status == engine::ScriptRunner::Status::Finished) break;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last) / ticksPerSecond;
    if (!vsync_ && dt < kMinFrameSeconds) {
      SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - dt) * 1000) + 1);
      now = SDL_GetPerformanceCounter();
      dt = static_cast<double>(now - last) / ticksPerSecond;
    }
    last = now;
    if (paused()) {
      Frame(0);
      last = SDL_GetPerformanceCounter();  // the time without focus does not count
      continue;
    }
    Frame(std::min(dt, kMaxFrameSeconds));
    NoteFrameShown();
    if (engine_.quitRequested()) return 0;  // the game quit: its quit step has run
    if (maxFrames_ >= 0 && engine_.time().frameCount >= maxFrames_) break;
  }
  engine_.Quit();
  return 0;
}

int RunWindowLoop(engine::Engine& engine, const AppOptions& o, engine::ScriptRunner* script) {
  // The name the sound server's mixer and the desktop show for the game.
  SDL_SetHint(SDL_HINT_APP_NAME, "Vornhallow");
  WindowAppConfig config;
  config.window.fullscreen = o.fullscreen;
  if (o.width > 0) config.window.width = o.width;
  if (o.height > 0) config.window.height = o.height;
  std::string error;
  auto app = WindowApp::Open(engine, config, error);
  if (!app) {
    std::fprintf(stderr, "vornhallow: cannot open the window: %s (--headless runs without one)\n",
                 error.c_str());
    return 1;
  }
  app->SetMaxFrames(o.frames);
  return app->Run(script);
}

}  // namespace game
