/*
 * Stands between the game's screens and the ad SDK. Initialize hands over consent and starts the
 * SDK; until its configuration event has set isInitialized, RequestAd and ShowAd only write a
 * note. A request loads an ad under its placement, and a show first asks the SDK what is ready.
 * Banner size, banner position and the reward live in members, so the methods that set them store
 * first and then go through ShowAd.
 */
#include "ads/ads_manager.h"

#include "core/player_settings.h"
#include "core/toolbox.h"
#include "platform/ads/ad_system.h"
#include "platform/engine/engine.h"

namespace game {

using engine::ads::AdSystem;
using engine::ads::ConsentStatus;

namespace {
// Every ad goes through this placement; interstitials also through the two zones.
const std::string kDefault = "default";
const std::string kZone1 = "Zone 1";
const std::string kZone2 = "Zone 2";
}  // namespace

engine::PerEngineRef<AdsManager> AdsManager::instance;

AdsManager::AdsManager() : handlers_(*this) {}

// Uses the engine that owns this object, or the current one while the component has no game
// object.
engine::ads::AdSdk& AdsManager::Sdk() {
  return AdSystem::Of(gameObject() ? gameObject()->engine() : engine::Engine::Current()).sdk();
}

// --- lifecycle --------------------------------------------------------------------------------

void AdsManager::Awake() {
  instance = this;
  Toolbox::Set_Ads(this);
  gameObject()->DontDestroyOnLoad();
}

void AdsManager::OnEnable() {
  Sdk().AddListener(&handlers_);
}

void AdsManager::OnDisable() {
  // Never installs an ad system on the way out (engine shutdown disables everything).
  if (AdSystem* ads = AdSystem::Find(engine::Engine::Current()))
    ads->sdk().RemoveListener(&handlers_);
}

void AdsManager::Start() {
  if (initializeOnStart) Initialize();
}

void AdsManager::Initialize() {
  Log("Initializing");
  engine::ads::AdSdk& sdk = Sdk();
  // Consent goes in before Start, so the SDK has the player's current answer when it begins.
  ApplyConsent();
  sdk.Start();
  lastAdShownTime = DateTime::Now();
}

void AdsManager::ApplyConsent() {
  engine::ads::AdSdk& sdk = Sdk();
  // Every player is treated as covered by the privacy rules; only the player's own agreement
  // makes ads personalised. The game asks no age, so it claims none.
  sdk.SetUserSubjectToGdpr(ConsentStatus::kYes);
  sdk.SetConsentStatus(player_settings::HasConsent() ? ConsentStatus::kYes : ConsentStatus::kNo);
}

// --- requests and shows -----------------------------------------------------------------------

void AdsManager::RequestAd(AdType _type) {
  Log("Request Ad. Type = " + AdTypeName(_type));
  if (!isInitialized) {
    Log("Not Initialized");
    return;
  }
  engine::ads::AdSdk& sdk = Sdk();
  switch (_type) {
    case AdType::BANNER:
      // The old banner is taken down before a new one is requested. Only the size goes with the
      // request; the position is applied on showing.
      HideBannerAd();
      sdk.RequestBanner(bannerAdSize, kDefault);
      break;
    case AdType::INTERSTITIAL:
      Log("Requesting Interstitial");
      // Three placements are loaded, so ShowAd has two more to try when the default has none.
      sdk.LoadInterstitial(kDefault);
      sdk.LoadInterstitial(kZone1);
      sdk.LoadInterstitial(kZone2);
      break;
    case AdType::VIDEOINTERSTITIAL:
      Log("Requesting " + AdTypeName(_type));
      sdk.LoadVideo(kDefault);
      break;
    case AdType::REWARDED:
      sdk.LoadRewardedVideo(kDefault);
      break;
    default:
      break;
  }
}

void AdsManager::ShowVideoIfReady() {
  engine::ads::AdSdk& sdk = Sdk();
  if (sdk.IsVideoReady(kDefault)) {
    Log("VAD Show");
    sdk.ShowVideo(kDefault);
  }
}

void AdsManager::ShowAd(AdType _type) {
  if (!isInitialized) {
    Log("Not Initialized");
    return;
  }
  Log("Trying to Show = " + AdTypeName(_type));
  engine::ads::AdSdk& sdk = Sdk();
  switch (_type) {
    case AdType::BANNER:
      if (sdk.IsBannerReady(kDefault)) {
        sdk.ShowBanner(bannerAdPosition, kDefault);
      } else {
        // ShowAd itself shows nothing in this case: the request hides any current banner, and a
        // later ShowAd displays the new one.
        RequestAd(AdType::BANNER);
      }
      break;
    case AdType::INTERSTITIAL:
      // The first ready placement wins: with only Zone 2 loaded, two checks fail and the third
      // shows it. With none ready, a video is tried instead.
      if (sdk.IsInterstitialReady(kDefault)) {
        Log("IAD Show 0");
        sdk.ShowInterstitial(kDefault);
      } else if (sdk.IsInterstitialReady(kZone1)) {
        Log("IAD Show 1");
        sdk.ShowInterstitial(kZone1);
      } else if (sdk.IsInterstitialReady(kZone2)) {
        Log("IAD Show 2");
        sdk.ShowInterstitial(kZone2);
      } else {
        Log("IAD not Available!");
        ShowVideoIfReady();
      }
      break;
    case AdType::VIDEOINTERSTITIAL:
      ShowVideoIfReady();
      break;
    case AdType::REWARDED:
      // The stored reward stays set either way: a later show (the test panel) pays it.
      if (sdk.IsRewardedVideoReady(kDefault)) {
        sdk.ShowRewardedVideo(kDefault);
      } else {
        Log("RAD not Available!");
      }
      break;
    default:
      break;
  }
}

void AdsManager::RequestBannerWithSpecs(engine::ads::BannerSize _size,
                                        engine::ads::BannerPosition _pos) {
  bannerAdSize = _size;
  bannerAdPosition = _pos;
  ShowAd(AdType::BANNER);
}

void AdsManager::HideBannerAd() {
  Log("Hiding banner");
  Sdk().HideBanner(kDefault);
}

void AdsManager::SetNShowRewardedAd(RewardType _type, int _coins) {
  // Stored before the show, because RewardPlayer reads these members once the SDK validates the
  // reward. A second call before then replaces the reward of the first.
  rewardType = _type;
  coinsToReward = _coins;
  ShowAd(AdType::REWARDED);
}

bool AdsManager::isRewardedAdAvailable() {
  return Sdk().IsRewardedVideoReady(kDefault);
}

// --- notes ------------------------------------------------------------------------------------

void AdsManager::Log(const std::string& _str) {
  notes_.push_back(_str);
  // Each call adds one note, so dropping one is enough: the 65th pushes out the first.
  if (notes_.size() > kKeptNotes) notes_.pop_front();
  if (engine::Text* text = testTxt.get()) text->text = _str;
}

}  // namespace game
