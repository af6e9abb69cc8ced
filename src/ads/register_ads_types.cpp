/*
 * Describes the ad components and enumerations to the engine's registry, so that scenes and
 * templates can refer to them by name. The strings are the link to that stored data: renaming a
 * C++ member is harmless as long as its string stays the same, while changing a string breaks what
 * refers to it.
 */
#include "ads/register_ads_types.h"

#include "ads/ads_manager.h"
#include "ads/show_banner_handling.h"
#include "ads/test_ad_listner.h"
#include "platform/engine/registry.h"

namespace game {

void RegisterAdsTypes() {
  engine::Registry& registry = engine::Registry::Get();
  registry.Enum<AdType>("AdType", {{"BANNER", AdType::BANNER},
                                   {"INTERSTITIAL", AdType::INTERSTITIAL},
                                   {"VIDEOINTERSTITIAL", AdType::VIDEOINTERSTITIAL},
                                   {"REWARDED", AdType::REWARDED},
                                   {"NATIVE", AdType::NATIVE}});
  registry.Enum<RewardType>("RewardType", {{"FREECOINS", RewardType::FREECOINS},
                                           {"DOUBLEREWARD", RewardType::DOUBLEREWARD},
                                           {"SKIPLEVEL", RewardType::SKIPLEVEL}});

  // initializeOnStart is private; AdsManager names this function a friend so that its address can
  // be taken here.
  registry.Component<AdsManager, engine::Behaviour>()
      .Field("testTxt", &AdsManager::testTxt)
      .Field("initializeOnStart", &AdsManager::initializeOnStart)
      .Method("Initialize", &AdsManager::Initialize)
      .Method("HideBannerAd", &AdsManager::HideBannerAd)
      .Method("RewardPlayer", &AdsManager::RewardPlayer);

  // No fields or methods are listed, as its work is done in OnEnable with fixed values.
  registry.Component<ShowBannerHandling, engine::Behaviour>();

  registry.Component<TestAdListner, engine::Behaviour>()
      .Method("LoadBAD", &TestAdListner::LoadBAD)
      .Method("ShowBanner", &TestAdListner::ShowBanner)
      .Method("HideBanner", &TestAdListner::HideBanner)
      .Method("LoadIAD", &TestAdListner::LoadIAD)
      .Method("ShowIAD", &TestAdListner::ShowIAD)
      .Method("LoadVAD", &TestAdListner::LoadVAD)
      .Method("ShowVAD", &TestAdListner::ShowVAD)
      .Method("LoadRAD", &TestAdListner::LoadRAD)
      .Method("ShowRAD", &TestAdListner::ShowRAD);
}

}  // namespace game
