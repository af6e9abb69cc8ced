#pragma once
// The ad manager lives in the ads folder, built after this one. The run start asks it for an
// interstitial through this hook, which the code that can see both installs (the app's type
// registration):
//
//   game::SetInterstitialRequester([] {
//     if (auto* ads = game::AdsManager::instance.get()) ads->RequestAd(game::AdType::INTERSTITIAL);
//   });
//
// Without an ad manager in the build there is nothing to load, so an unset hook does nothing.
#include <functional>

namespace game {

/// Installs what RequestInterstitialAd() calls (an empty function removes it).
void SetInterstitialRequester(std::function<void()> requester);

/// Asks the ad manager to load an interstitial when one is installed.
void RequestInterstitialAd();

}  // namespace game
