#pragma once
// What the ad manager asks of the level-fail screen, which is built above this folder (the
// HUD folder's LevelFailListner implements it): once a rewarded ad for skipping the level has
// paid, the screen unlocks the next level and plays it.

namespace game {

class SkipLevelScreen {
 public:
  virtual void UnlockAndPlayNextLevel() = 0;

 protected:
  ~SkipLevelScreen() = default;
};

}  // namespace game
