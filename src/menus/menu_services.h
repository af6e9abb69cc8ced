#pragma once
// What the menu screens reach besides the HUD's services: the menu handler, the record's
// selected mode and the ad manager's banner.
#include "core/require.h"
#include "hud/screen_services.h"
#include "menus/menu_handler.h"

namespace game::menus {

inline MenuHandler& Handler() {
  return Require(Toolbox::MenuHandler(), "Toolbox.MenuHandler");
}

inline void Play(SoundManager::Clip SoundManager::*clip) {
  SoundManager& sound = hud::Sound();
  sound.PlaySound(sound.*clip);
}

/// AdsManager.HideBannerAd on the manager in use, if there is one.
void HideBanner();

}  // namespace game::menus
