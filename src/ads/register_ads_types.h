#pragma once

namespace game {

/// Registers AdsManager, ShowBannerHandling, TestAdListner and the ad enumerations with the
/// engine's type registry (fields and button methods, as scenes and templates name them).
void RegisterAdsTypes();

}  // namespace game
