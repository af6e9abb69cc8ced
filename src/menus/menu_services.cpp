/*
 * Hides the ad banner, and does nothing without an ads manager.
 */
#include "menus/menu_services.h"

#include "ads/ads_manager.h"

namespace game::menus {

void HideBanner() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->HideBannerAd();
}

}  // namespace game::menus
