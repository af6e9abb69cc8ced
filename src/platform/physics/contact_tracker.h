#pragma once
// Turns "these pairs touch now" into "these pairs began touching": a pair begins when it touches
// after a step in which it did not. Shared by the 3D world and the 2D trigger layer.
#include <cstdint>
#include <vector>

namespace engine::physics {

/// An unordered pair of ids, stored with a <= b.
struct PairKey {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  constexpr bool operator==(const PairKey&) const = default;
  constexpr auto operator<=>(const PairKey&) const = default;
};

constexpr PairKey MakePair(std::uint64_t x, std::uint64_t y) {
  return x <= y ? PairKey{x, y} : PairKey{y, x};
}

class ContactTracker {
 public:
  // Room for the pairs of a busy level up front: the first pickup touched must not allocate.
  ContactTracker() {
    current_.reserve(64);
    next_.reserve(64);
  }
  /// Starts a new round of touching pairs.
  void BeginRound() { next_.clear(); }
  /// Records a touching pair; repeats within a round are fine (many contact points).
  void Touch(PairKey pair) { next_.push_back(pair); }
  /// Ends the round and writes the pairs that were not touching in the previous one.
  void EndRound(std::vector<PairKey>& begun);
  /// Pairs touching after the last round, sorted.
  const std::vector<PairKey>& Current() const { return current_; }
  /// Forgets every pair with `id`, so it begins again if it touches later.
  void Forget(std::uint64_t id);

 private:
  std::vector<PairKey> current_;
  std::vector<PairKey> next_;
};

}  // namespace engine::physics
