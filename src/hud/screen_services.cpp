/*
 * Finds the selected mode's entry, formats level numbers and passes on requests for an
 * interstitial.
 */
#include "hud/screen_services.h"

#include <stdexcept>

namespace game::hud {

GameMode& SelectedMode(Prefs& prefs) {
  auto& modes = prefs.GameMode();
  const int index = prefs.LastSelectedMode();
  // Tested left to right: the list is dereferenced only once it exists, and indexed only once the
  // index is in range.
  if (!modes || index < 0 || index >= static_cast<int>(modes->size()) ||
      !(*modes)[static_cast<std::size_t>(index)])
    throw std::runtime_error("Prefs.gameMode[" + std::to_string(index) + "] is missing");
  return *(*modes)[static_cast<std::size_t>(index)];
}

std::string LevelNumberText(int levelIndex) {
  std::string number = std::to_string(levelIndex + 1);
  return levelIndex < 9 ? "0" + number : number;
}

void ShowInterstitial() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowAd(AdType::INTERSTITIAL);
}

}  // namespace game::hud
