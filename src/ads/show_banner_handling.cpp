/*
 * On each enable, passes size and position to RequestBannerWithSpecs, which stores them before
 * showing or requesting; without a manager it logs an error.
 */
#include "ads/show_banner_handling.h"

#include "ads/ads_manager.h"
#include "platform/engine/log.h"

namespace game {

void ShowBannerHandling::OnEnable() {
  AdsManager* ads = AdsManager::instance.get();
  if (ads == nullptr) {
    engine::Debug::LogError("ShowBannerHandling: there is no AdsManager to ask for a banner");
    return;
  }
  ads->RequestBannerWithSpecs(engine::ads::BannerSize::kStandard,
                              engine::ads::BannerPosition::Top());
}

}  // namespace game
