/*
 * Stores the player's choice and then has the AdsManager, if there is one, apply it.
 */
#include "menus/consent.h"

#include "ads/ads_manager.h"
#include "core/player_settings.h"

namespace game {

void RecordConsent(bool agreed) {
  player_settings::SetConsent(agreed);
  if (AdsManager* ads = AdsManager::instance.get()) ads->ApplyConsent();
}

}  // namespace game
