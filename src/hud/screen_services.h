#pragma once
// What the end and pause screens reach: the services of Toolbox, the progress record in use, the
// selected mode's entry and the ad manager. A missing one stops the calling step with an error
// line; a missing ad manager means no ad, as when no ad is ready.
#include <string>

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "core/require.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "progress/db.h"
#include "progress/game_mode.h"
#include "progress/prefs.h"

namespace game::hud {

inline SoundManager& Sound() {
  return Require(Toolbox::Soundmanager(), "Toolbox.Soundmanager");
}

inline void PlayYes() {
  SoundManager& sound = Sound();
  sound.PlaySound(sound.buttonPressYes);
}

inline GameManager& Manager() {
  return Require(Toolbox::GameManager(), "Toolbox.GameManager");
}

inline Prefs& PrefsInUse() {
  return Require(Toolbox::DB(), "Toolbox.DB").prefs;
}

/// gameMode[lastSelectedMode] of the record in use.
GameMode& SelectedMode(Prefs& prefs);

/// The level number the end and pause screens show: index + 1, with a leading "0" below index 9
/// (0 -> "01", 8 -> "09", 9 -> "10", 99 -> "100").
std::string LevelNumberText(int levelIndex);

/// AdsManager.ShowAd(INTERSTITIAL) on the manager in use, if there is one.
void ShowInterstitial();

}  // namespace game::hud
