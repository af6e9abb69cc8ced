#pragma once
// Our ad-mediation SDK. The network is local: house ads that the SDK serves itself, with fill,
// latency and reward validation taken from its settings file. Nothing here touches a window;
// the renderer reads VisibleBanner() and FullscreenAd() each frame and draws them, and the
// engine forwards the player's close tap to CloseFullscreenAd().
//
// Pumping: call Pump(unscaledDeltaSeconds) once per frame on the main thread. Loads and the
// full-screen timers advance only there, and listeners hear of events only there. While
// IsFullscreenAdShowing() is true the engine gives the game OnApplicationFocus(false), holds
// game time and audio, and routes all input to the ad; when it turns false, focus returns.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "platform/ads/ad_sdk_listener.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/ad_types.h"

namespace engine::ads {

struct AdSdkOptions {
  /// The settings file (assets/Ads/ads-settings.json), read by Start().
  std::filesystem::path settingsFile;
  /// In-memory settings used instead of the file (tests).
  std::optional<AdSettings> settings;
  /// No window: every show completes at once (a rewarded video counts as watched to the end).
  bool headless = false;
  /// Seed of the fill draws; without one the SDK seeds itself from the system.
  std::optional<std::uint64_t> seed;
  /// Keep every call in Calls() (tests of the game read it; off in the game, where the list
  /// would only grow).
  bool recordCalls = false;
  /// One line per configuration failure.
  std::function<void(const std::string&)> log;
};

/// The banner on screen, for the renderer.
struct BannerView {
  std::string placement;
  std::string adUnit;
  BannerSize size = BannerSize::kStandard;
  BannerPosition position;
  bool personalised = false;
};

/// The full-screen ad on screen, for the renderer.
struct FullscreenAdView {
  AdKind kind = AdKind::kInterstitial;
  std::string placement;
  std::string adUnit;
  double secondsShown = 0;
  /// Interstitial: seconds until the close button appears. Video and rewarded: seconds of play
  /// left (the rewarded countdown). 0 once reached.
  double secondsLeft = 0;
  bool closeAvailable = false;
  bool watchedToEnd = false;  ///< Video and rewarded: played through.
  bool personalised = false;
};

/// What the game asked of the SDK, in order; tests of the game read it.
enum class AdCallKind {
  kSetUserSubjectToGdpr,
  kSetConsent,
  kSetAgeRestrictedUser,
  kStart,
  kLoad,  ///< RequestBanner, LoadInterstitial, LoadVideo, LoadRewardedVideo
  kIsReady,
  kShow,
  kHideBanner,
  kCloseFullscreen,
};
struct AdCall {
  AdCallKind call;
  AdKind kind = AdKind::kBanner;                  ///< For the ad calls.
  std::string placement;                          ///< For the ad calls.
  ConsentStatus status = ConsentStatus::kNotSet;  ///< For the three privacy calls.
};

class AdSdk;

/// Scripts the house network for tests; values set here win over the settings file.
class AdSdkTesting {
 public:
  explicit AdSdkTesting(AdSdk& sdk) : sdk_(sdk) {}
  void SetFillRate(AdKind kind, double rate);
  void SetLoadLatency(AdKind kind, double seconds);
  void SetRewardValidates(bool validates);
  void SetStartLatency(double seconds);
  /// The next Start() reports this error instead of loading the configuration.
  void FailConfiguration(AdError error);
  /// Loads of `kind` end with OnAdError carrying `error` (std::nullopt: normal loads again).
  void SetLoadError(AdKind kind, std::optional<AdError> error);

 private:
  AdSdk& sdk_;
};

class AdSdk {
 public:
  explicit AdSdk(AdSdkOptions options);
  AdSdk(const AdSdk&) = delete;
  AdSdk& operator=(const AdSdk&) = delete;

  // Privacy. Ads are personalised only while the consent status is yes.
  void SetUserSubjectToGdpr(ConsentStatus status);
  void SetConsentStatus(ConsentStatus status);
  void SetAgeRestrictedUser(ConsentStatus status);
  ConsentStatus UserSubjectToGdpr() const { return gdpr_; }
  ConsentStatus Consent() const { return consent_; }
  ConsentStatus AgeRestrictedUser() const { return ageRestricted_; }

  /// Reads the settings; after their start latency OnConfigurationLoaded (or, for unreadable
  /// settings, OnConfigurationFailed) arrives. A second Start while starting or started does
  /// nothing; after a failure it tries again.
  void Start();
  bool IsConfigurationLoaded() const { return phase_ == Phase::kLoaded; }

  // Banner. A new request replaces the tag's banner (hiding it if shown) until the new one is in.
  void RequestBanner(BannerSize size, const std::string& tag);
  bool IsBannerReady(const std::string& tag);
  void ShowBanner(BannerPosition position, const std::string& tag);
  void HideBanner(const std::string& tag);

  void LoadInterstitial(const std::string& tag);
  bool IsInterstitialReady(const std::string& tag);
  void ShowInterstitial(const std::string& tag);

  void LoadVideo(const std::string& tag);
  bool IsVideoReady(const std::string& tag);
  void ShowVideo(const std::string& tag);

  void LoadRewardedVideo(const std::string& tag);
  bool IsRewardedVideoReady(const std::string& tag);
  void ShowRewardedVideo(const std::string& tag);

  /// Advances start-up, loads and the full-screen ad by `deltaSeconds`, then delivers every event
  /// queued so far, in order. Events raised by listeners during delivery wait for the next Pump.
  void Pump(double deltaSeconds);

  void AddListener(AdSdkListener* listener);
  /// Safe from inside a listener call; a removed listener hears nothing more.
  void RemoveListener(AdSdkListener* listener);

  std::optional<BannerView> VisibleBanner() const { return banner_; }
  bool IsFullscreenAdShowing() const { return fullscreen_.has_value(); }
  std::optional<FullscreenAdView> FullscreenAd() const;
  /// The player's close tap. False (and nothing happens) when no ad is up or its close button is
  /// not there yet. A rewarded video may always be closed; closed before its end, its reward
  /// record is invalid.
  bool CloseFullscreenAd();

  /// The calls made so far, oldest first; empty unless AdSdkOptions::recordCalls.
  const std::vector<AdCall>& Calls() const { return calls_; }
  AdSdkTesting& Testing() { return testing_; }

 private:
  friend class AdSdkTesting;
  enum class Phase { kIdle, kStarting, kLoaded, kFailed };
  enum class SlotState { kEmpty, kLoading, kReady };
  struct Slot {
    AdKind kind;
    std::string tag;
    std::string adUnit;
    SlotState state = SlotState::kEmpty;
    double loadLeft = 0;
    std::uint64_t requestOrder = 0;
    bool personalised = false;
    BannerSize size = BannerSize::kStandard;
  };
  struct Showing {
    AdKind kind;
    std::string placement;
    std::string adUnit;
    double shown = 0;
    bool personalised = false;
  };
  struct ConfigLoaded {};
  struct ConfigFailed {
    AdError error;
  };
  struct Available {
    AdEvent event;
  };
  struct NotAvailable {
    AdEvent event;
  };
  struct Failed {
    AdEvent event;
  };
  struct Rewarded {
    AdReward reward;
  };
  using Event = std::variant<ConfigLoaded, ConfigFailed, Available, NotAvailable, Failed, Rewarded>;

  void Record(AdCall call);
  void Load(AdKind kind, const std::string& tag, BannerSize size);
  bool IsReady(AdKind kind, const std::string& tag);
  void ShowFullscreen(AdKind kind, const std::string& tag);
  Slot* FindSlot(AdKind kind, const std::string& tag);
  void QueueError(AdKind kind, const std::string& tag, AdErrorCode code, std::string message);
  void Deliver(const Event& event, AdSdkListener& listener);
  void EndFullscreen(bool watchedToEnd);

  double FillRate(AdKind kind) const;
  double LoadLatency(AdKind kind) const;
  bool RewardValidates() const;
  double StartLatency() const;
  double CloseAfter(AdKind kind) const;
  double PlayLength(AdKind kind) const;

  AdSdkOptions options_;
  AdSettings settings_;
  Phase phase_ = Phase::kIdle;
  double startLeft_ = 0;
  std::optional<AdError> startError_;
  ConsentStatus gdpr_ = ConsentStatus::kNotSet;
  ConsentStatus consent_ = ConsentStatus::kNotSet;
  ConsentStatus ageRestricted_ = ConsentStatus::kNotSet;
  std::vector<Slot> slots_;
  std::uint64_t nextRequestOrder_ = 0;
  std::optional<BannerView> banner_;
  std::optional<Showing> fullscreen_;
  std::vector<Event> pending_;
  std::vector<AdSdkListener*> listeners_;
  std::vector<AdCall> calls_;
  std::mt19937_64 rng_;

  struct Overrides {
    std::array<std::optional<double>, 4> fillRate;
    std::array<std::optional<double>, 4> loadLatency;
    std::array<std::optional<AdError>, 4> loadError;
    std::optional<bool> rewardValidates;
    std::optional<double> startLatency;
    std::optional<AdError> configurationError;
  } overrides_;
  AdSdkTesting testing_{*this};
};

}  // namespace engine::ads
