#include "platform/ads/ad_system.h"

#include <filesystem>

#include "platform/audio/audio_listener.h"
#include "platform/engine/script_hooks.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_system.h"

namespace engine::ads {

AdSystem& AdSystem::Install(Engine& engine, AdSdkOptions options) {
  if (AdSystem* existing = Find(engine)) {
    engine.log().Write(LogLevel::Error,
                       "Ads: the engine already has an ad system; a second one was refused");
    return *existing;
  }
  return *engine.AddSystem<AdSystem>(engine, std::move(options));
}

AdSystem* AdSystem::Find(const Engine& engine) {
  return engine.GetSystem<AdSystem>();
}

AdSystem& AdSystem::Of(Engine& engine) {
  if (AdSystem* existing = Find(engine)) return *existing;
  return Install(engine, DefaultOptions(engine));
}

AdSdkOptions AdSystem::DefaultOptions(Engine& engine) {
  AdSdkOptions options;
  options.settingsFile =
      std::filesystem::path(engine.config().assetsDir) / "Ads" / "ads-settings.json";
  options.headless = engine.config().headless;
  Log* log = &engine.log();
  options.log = [log](const std::string& line) { log->Write(LogLevel::Warning, line); };
  return options;
}

AdSystem::AdSystem(Engine& engine, AdSdkOptions options)
    : engine_(engine),
      sdk_(std::move(options)),
      audioPause_{&AudioListener::pause, &AudioListener::set_pause} {
  // A script presses the close button as a player would: only once it is shown.
  engine_.scriptHooks().overlayClick = [this](const std::string& name, bool* clicked,
                                              std::string* error) {
    if (name != kCloseButtonName) return false;
    *clicked = sdk_.CloseFullscreenAd();
    if (!*clicked && error)
      *error = sdk_.IsFullscreenAdShowing() ? "the ad's close button is not shown yet"
                                            : "no full-screen ad is up";
    return true;
  };
}

AdSystem::~AdSystem() {
  engine_.scriptHooks().overlayClick = nullptr;
}

void AdSystem::BeginFrame() {
  // An ad closed since the last frame gives the game back its time before the SDK's events (a
  // reward among them) reach it, so whatever a reward starts runs at the game's own time scale.
  SyncHold();
  sdk_.Pump(engine_.time().unscaledDeltaTime);
  SyncHold();  // a listener may have put up a full-screen ad
}

void AdSystem::EndFrame(double /*unscaledDt*/) {
  // Game code shows ads from its per-frame steps; holding here means the very next frame
  // already runs at time scale 0.
  SyncHold();
}

void AdSystem::SyncHold() {
  const bool showing = sdk_.IsFullscreenAdShowing();
  if (showing == holding_) return;
  holding_ = showing;
  TimeState& time = engine_.time();
  if (showing) {
    heldTimeScale_ = time.timeScale;
    time.timeScale = 0;
    if (audioPause_.get && audioPause_.set) {
      heldAudioPause_ = audioPause_.get();
      audioPause_.set(true);
    }
    // The ad takes all input from here on: nothing the player held stays pressed under it.
    if (UiSystem* ui = engine_.GetSystem<UiSystem>()) ui->events().CancelAll();
    engine_.SetFocus(false);
  } else {
    time.timeScale = heldTimeScale_;
    if (audioPause_.get && audioPause_.set) audioPause_.set(heldAudioPause_);
    engine_.SetFocus(true);
  }
}

}  // namespace engine::ads
