#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <iterator>

namespace engine::physics {

void ContactTracker::EndRound(std::vector<PairKey>& begun) {
  begun.clear();
  std::sort(next_.begin(), next_.end());
  next_.erase(std::unique(next_.begin(), next_.end()), next_.end());
  std::set_difference(next_.begin(), next_.end(), current_.begin(), current_.end(),
                      std::back_inserter(begun));
  // Swapping keeps both buffers' capacity, so a steady scene allocates nothing here.
  current_.swap(next_);
}

void ContactTracker::Forget(std::uint64_t id) {
  std::erase_if(current_, [id](const PairKey& p) { return p.a == id || p.b == id; });
}

}  // namespace engine::physics
