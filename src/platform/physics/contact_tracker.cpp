#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <iterator>

namespace engine::physics {

void ContactTracker::EndRound(std::vector<PairKey>& begun) {
  begun.clear();
  // The pairs that begin are some of this round's: with room for all of them, a round in which
  // many begin at once (a crash, pickups taken together) allocates nothing.
  if (begun.capacity() < next_.size()) begun.reserve(next_.capacity());
  std::sort(next_.begin(), next_.end());
  next_.erase(std::unique(next_.begin(), next_.end()), next_.end());
  std::set_difference(next_.begin(), next_.end(), current_.begin(), current_.end(),
                      std::back_inserter(begun));
  // Swapping keeps both buffers' capacity, so a steady scene allocates nothing here; the one
  // that grew this round lends its size to the other, which fills up next.
  if (current_.capacity() < next_.capacity()) current_.reserve(next_.capacity());
  current_.swap(next_);
}

void ContactTracker::Forget(std::uint64_t id) {
  std::erase_if(current_, [id](const PairKey& p) { return p.a == id || p.b == id; });
}

}  // namespace engine::physics
