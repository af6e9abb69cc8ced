#pragma once
// The ad manager lives in the ads folder, built after this one. The loading screen hides the
// banner through this hook, which the ads code installs when it registers its types. Without an
// ad manager in the build there is no banner to hide, so an unset hook does nothing.
#include <functional>

namespace game {

/// Installs what HideBannerAd() calls (an empty function removes it).
void SetBannerHider(std::function<void()> hider);

/// Hides the banner ad when an ad manager has installed the hook.
void HideBannerAd();

}  // namespace game
