#pragma once
// What the game's lower folders ask of the ad manager, which is built above them. The ads
// folder's AdsManager implements it and publishes itself in Toolbox's ads slot; with no ad
// manager in the scene there is no banner to hide and nothing to load, so callers skip the call.

namespace game {

class AdsLink {
 public:
  /// Hides the banner (the loading screen going away).
  virtual void HideBannerAd() = 0;
  /// Starts loading an interstitial (a level run starting).
  virtual void RequestInterstitialAd() = 0;

 protected:
  ~AdsLink() = default;
};

}  // namespace game
