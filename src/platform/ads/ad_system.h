#pragma once
// The ad SDK as one of the engine's systems. It owns the AdSdk, pumps it at the start of every
// frame with the unscaled frame time (house ads run in real time, whatever the game's time
// scale), and while a full-screen ad is up it holds the game: the game hears
// OnApplicationFocus(false), the global time scale stands at 0, the global audio pause is on and
// the UI lets go of every pointer (the window loop gives presses to TapAd, ad_overlay.h).
// When the ad closes, the time scale and audio pause go back to what they were and focus returns.
#include <functional>

#include "platform/ads/ad_sdk.h"
#include "platform/engine/engine.h"

namespace engine::ads {

class AdSystem final : public System {
 public:
  /// The global audio pause, as the hold reads and sets it. Empty functions: audio is not held.
  struct AudioPause {
    std::function<bool()> get;
    std::function<void(bool)> set;
  };

  /// Adds an ad system with `options` to `engine`. An engine has one: when it already has one,
  /// that one is returned and an error line names the refused second install.
  static AdSystem& Install(Engine& engine, AdSdkOptions options);
  /// The engine's ad system, or nullptr when it has none.
  static AdSystem* Find(const Engine& engine);
  /// The engine's ad system; installs one with DefaultOptions(engine) when it has none.
  static AdSystem& Of(Engine& engine);
  /// The shipped settings file under the engine's assets folder, headless exactly when the
  /// engine is, configuration failures logged as warnings.
  static AdSdkOptions DefaultOptions(Engine& engine);

  /// What a script's `click` calls the full-screen ad's close button.
  static constexpr const char* kCloseButtonName = "AdClose";

  AdSystem(Engine& engine, AdSdkOptions options);
  ~AdSystem() override;
  AdSystem(const AdSystem&) = delete;
  AdSystem& operator=(const AdSystem&) = delete;

  AdSdk& sdk() { return sdk_; }
  const AdSdk& sdk() const { return sdk_; }
  /// True while the system holds the game for a full-screen ad.
  bool holdingGame() const { return holding_; }
  /// Replaces how the global audio pause is reached (AudioListener's by default, which does
  /// nothing on an engine without an audio system; tests pass their own).
  void SetAudioPause(AudioPause pause) { audioPause_ = std::move(pause); }

  void BeginFrame() override;
  void EndFrame(double unscaledDt) override;

 private:
  /// Starts or ends the hold so that it matches IsFullscreenAdShowing().
  void SyncHold();

  Engine& engine_;
  AdSdk sdk_;
  AudioPause audioPause_;
  bool holding_ = false;
  double heldTimeScale_ = 1;
  bool heldAudioPause_ = false;
};

}  // namespace engine::ads
