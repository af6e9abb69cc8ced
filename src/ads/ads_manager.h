#pragma once
// The game's one point of contact with the ad SDK. Screens call AdsManager::instance with an ad
// type (ShowAd, RequestAd) or a reward (SetNShowRewardedAd) and never talk to the SDK
// themselves. Every ad goes through the placement tag "default", except interstitials, which
// are loaded and tried under "default", "Zone 1" and "Zone 2". Progress notes go only to the
// optional testTxt (and the last few are kept in Notes() for the debug view and tests).
#include <deque>
#include <string>

#include "ads/ad_type.h"
#include "core/ads_link.h"
#include "platform/ads/ad_sdk.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/per_engine.h"
#include "platform/ui/text.h"
#include "progress/date_time.h"

namespace game {

class AdsManager : public engine::Behaviour, public AdsLink {
  VH_COMPONENT(AdsManager)
 public:
  /// The manager in use in the current engine: the last one created there takes over (and fills
  /// Toolbox's ads slot). Reads empty once it is destroyed, so callers check it before use.
  static engine::PerEngineRef<AdsManager> instance;

  /// Optional; each progress note replaces its text.
  engine::Ref<engine::Text> testTxt;

  AdsManager();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  /// Consent as the player gave it, then starts the SDK. The manager becomes usable when the
  /// SDK reports its configuration loaded.
  void Initialize();
  /// Tells the SDK the player's current consent (personalised ads only once agreed); called again
  /// whenever the player changes it.
  void ApplyConsent();
  void RequestAd(AdType _type);
  void ShowAd(AdType _type);
  void RequestBannerWithSpecs(engine::ads::BannerSize _size, engine::ads::BannerPosition _pos);
  /// Reaches the SDK whether or not it has been initialised.
  void HideBannerAd() override;
  void RequestInterstitialAd() override { RequestAd(AdType::INTERSTITIAL); }
  void SetNShowRewardedAd(RewardType _type, int _coins);
  bool isRewardedAdAvailable();
  /// No interval between interstitials is kept anywhere.
  bool IsShowIAdTime() const { return true; }
  /// Pays the current reward: coins into the progress record; a skip-level reward also hands
  /// over to the open level-fail screen.
  void RewardPlayer();
  void Log(const std::string& _str);

  int& CoinsToReward() { return coinsToReward; }
  int CoinsToReward() const { return coinsToReward; }
  RewardType& RewardType1() { return rewardType; }
  RewardType RewardType1() const { return rewardType; }

  // Handlers of the SDK's events, attached while the manager is enabled.
  void OnAdConfigLoaded();
  void OnAdConfigFailToLoad(const engine::ads::AdError& error);
  void OnAdAvailable(const engine::ads::AdEvent& e);
  void OnAdNotAvailable(const engine::ads::AdEvent& e);
  void OnAdError(const engine::ads::AdEvent& e);
  void OnRewardVideoValidated(const engine::ads::AdReward& reward);

  // Read-only views for the debug view and tests.
  /// The latest progress notes, oldest first (at most kKeptNotes).
  const std::deque<std::string>& Notes() const { return notes_; }
  void ForgetNotes() { notes_.clear(); }
  static constexpr std::size_t kKeptNotes = 64;
  bool IsInitialized() const { return isInitialized; }
  engine::ads::BannerSize BannerAdSize() const { return bannerAdSize; }
  engine::ads::BannerPosition BannerAdPosition() const { return bannerAdPosition; }
  DateTime LastAdShownTime() const { return lastAdShownTime; }

 private:
  friend void RegisterAdsTypes();

  /// Forwards the SDK's events to the handlers above.
  class Handlers final : public engine::ads::AdSdkListener {
   public:
    explicit Handlers(AdsManager& manager) : manager_(manager) {}
    void OnConfigurationLoaded() override { manager_.OnAdConfigLoaded(); }
    void OnConfigurationFailed(const engine::ads::AdError& e) override {
      manager_.OnAdConfigFailToLoad(e);
    }
    void OnAdAvailable(const engine::ads::AdEvent& e) override { manager_.OnAdAvailable(e); }
    void OnAdNotAvailable(const engine::ads::AdEvent& e) override { manager_.OnAdNotAvailable(e); }
    void OnAdError(const engine::ads::AdEvent& e) override { manager_.OnAdError(e); }
    void OnRewardValidated(const engine::ads::AdReward& r) override {
      manager_.OnRewardVideoValidated(r);
    }

   private:
    AdsManager& manager_;
  };

  engine::ads::AdSdk& Sdk();
  void ShowVideoIfReady();

  RewardType rewardType = RewardType::SKIPLEVEL;
  int coinsToReward = 0;
  bool isInitialized = false;
  [[maybe_unused]] bool iAdLoaded = false;  // declared with the manager; nothing uses them
  [[maybe_unused]] bool rAdLoaded = false;
  engine::ads::BannerSize bannerAdSize = engine::ads::BannerSize::kStandard;
  engine::ads::BannerPosition bannerAdPosition = engine::ads::BannerPosition::Top();
  DateTime lastAdShownTime;
  bool initializeOnStart = true;

  Handlers handlers_;
  std::deque<std::string> notes_;
};

}  // namespace game
