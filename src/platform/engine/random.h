#pragma once
// Seedable random numbers, so tests can replay a run.
#include <cstdint>
#include <random>

#include "platform/engine/math.h"

namespace engine {

class Random {
 public:
  void Seed(uint64_t seed) { gen_.seed(seed); }
  /// Integer in [min, max); min when max <= min.
  int Range(int min, int max);
  /// Float in [min, max] inclusive.
  float Range(float min, float max);
  float value() { return Range(0.0f, 1.0f); }
  /// A point inside the unit sphere.
  Vec3 insideUnitSphere();

  /// The current engine's generator.
  static Random& Current();

 private:
  std::mt19937_64 gen_{5489u};
};

}  // namespace engine
