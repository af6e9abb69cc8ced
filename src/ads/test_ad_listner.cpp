/*
 * Turns each button press into a call on the AdsManager in use. Manager looks it up afresh on
 * every press, so the panel keeps no pointer that could outlive it, and a press without a manager
 * only logs an error.
 */
#include "ads/test_ad_listner.h"

#include <string>

#include "ads/ads_manager.h"
#include "platform/engine/log.h"

namespace game {

AdsManager* TestAdListner::Manager(const char* button) {
  AdsManager* ads = AdsManager::instance.get();
  if (ads == nullptr)
    engine::Debug::LogError(std::string("TestAdListner: ") + button +
                            " pressed but there is no AdsManager");
  return ads;
}

void TestAdListner::LoadBAD() {
  if (AdsManager* ads = Manager("LoadBAD")) {
    ads->RequestAd(AdType::BANNER);
    // The request above used the size already stored. This call stores the standard size and the
    // bottom edge, and if no banner is ready yet it hides and requests again.
    ads->RequestBannerWithSpecs(engine::ads::BannerSize::kStandard,
                                engine::ads::BannerPosition::Bottom());
  }
}

void TestAdListner::ShowBanner() {
  if (AdsManager* ads = Manager("ShowBanner")) ads->ShowAd(AdType::BANNER);
}

void TestAdListner::HideBanner() {
  if (AdsManager* ads = Manager("HideBanner")) ads->HideBannerAd();
}

void TestAdListner::LoadIAD() {
  if (AdsManager* ads = Manager("LoadIAD")) ads->RequestAd(AdType::INTERSTITIAL);
}

void TestAdListner::ShowIAD() {
  if (AdsManager* ads = Manager("ShowIAD")) ads->ShowAd(AdType::INTERSTITIAL);
}

void TestAdListner::LoadVAD() {
  if (AdsManager* ads = Manager("LoadVAD")) ads->RequestAd(AdType::VIDEOINTERSTITIAL);
}

void TestAdListner::ShowVAD() {
  if (AdsManager* ads = Manager("ShowVAD")) ads->ShowAd(AdType::VIDEOINTERSTITIAL);
}

void TestAdListner::LoadRAD() {
  if (AdsManager* ads = Manager("LoadRAD")) ads->RequestAd(AdType::REWARDED);
}

// Pays whatever reward is stored; if nothing has set one, that is SKIPLEVEL with 0 coins.
void TestAdListner::ShowRAD() {
  if (AdsManager* ads = Manager("ShowRAD")) ads->ShowAd(AdType::REWARDED);
}

}  // namespace game
