/*
 * Turns hard impacts into a bounded list of dents and rebuilds mesh vertices from them. Hit adds a
 * dent and advances the version, Repair clears the list and advances it too, and Deform sums the
 * dents over the original vertices, so running it again never deepens a dent.
 */
#include "platform/vehicle/damage_model.h"

#include <algorithm>

namespace engine::vehicle {

bool DamageModel::Hit(const VehicleSettings& s, Vec3 point, Vec3 direction, float closingSpeed) {
  // Written as a negation so that a NaN speed is rejected as well.
  if (!(closingSpeed > s.damageSpeedThreshold)) return false;
  Vec3 dir = direction.Normalized();
  if (dir.SqrLength() == 0) return false;
  float depth =
      std::min(s.maxDentDepth, (closingSpeed - s.damageSpeedThreshold) * s.dentDepthPerSpeed);
  if (!(depth > 0)) return false;
  // Keep the newest dents; an old one's shape is already close to what the new ones add.
  if (s.maxDents > 0 && static_cast<int>(dents_.size()) >= s.maxDents) dents_.erase(dents_.begin());
  if (s.maxDents > 0) dents_.push_back({point, dir, depth});
  amount_ += depth;
  ++version_;
  return true;
}

void DamageModel::Repair() {
  if (dents_.empty() && amount_ == 0) return;
  dents_.clear();
  amount_ = 0;
  ++version_;
}

void DamageModel::Deform(const VehicleSettings& s, std::span<const Vec3> original,
                         std::span<Vec3> out) const {
  const std::size_t n = std::min(original.size(), out.size());
  const float radius = std::max(1e-3f, s.dentRadius);
  for (std::size_t i = 0; i < n; ++i) {
    Vec3 moved{};
    for (const Dent& d : dents_) {
      float dist = Distance(original[i], d.point);
      if (dist >= radius) continue;
      moved += d.direction * (d.depth * (1.0f - dist / radius));
    }
    float len = moved.Length();
    // Overlapping dents add up, so the sum is capped: two 0.2 dents on one vertex with a limit of
    // 0.25 move it 0.25.
    if (len > s.maxDentDepth) moved = moved * (s.maxDentDepth / len);
    out[i] = original[i] + moved;
  }
}

}  // namespace engine::vehicle
