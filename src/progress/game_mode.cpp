/*
 * Counts unlocked levels up to the first gap: {true, true, false, true} gives 1.
 */
#include "progress/game_mode.h"

namespace game {

int GameMode::GetLastUnlockedLevel() const {
  int run = 0;
  if (levelUnlocked) {
    for (bool unlocked : *levelUnlocked) {
      if (!unlocked) break;
      ++run;
    }
  }
  return run - 1;
}

}  // namespace game
