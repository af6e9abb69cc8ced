#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

/// An array field of a progress record. Empty optional = no array at all (the stored form writes
/// object null), which is not the same as an array of length 0.
template <class T>
using Array = std::optional<std::vector<T>>;

/// Unlocks and stars of one game mode, one entry per level.
class GameMode {
 public:
  Array<bool>& LevelUnlocked() { return levelUnlocked; }
  const Array<bool>& LevelUnlocked() const { return levelUnlocked; }
  Array<int32_t>& LevelStars() { return levelStars; }
  const Array<int32_t>& LevelStars() const { return levelStars; }

  /// Index of the last level of the unbroken run of unlocked levels from level 0; -1 when level 0
  /// is locked or there are no levels.
  int GetLastUnlockedLevel() const;

  friend bool operator==(const GameMode&, const GameMode&) = default;

 private:
  Array<bool> levelUnlocked;
  Array<int32_t> levelStars;
};

}  // namespace game
