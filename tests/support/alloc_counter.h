#pragma once
// Counts heap allocations while a test asks for it (steady frames must make none). The global
// allocation functions are replaced in alloc_counter.cpp (link vh_alloc_counter): out of line, so
// an optimising compiler cannot see malloc inside an inlined operator new and take the matching
// free() in operator delete for a mismatch.
#include <atomic>

namespace vhtest {
inline std::atomic<bool> gCountAllocations{false};
inline std::atomic<long> gAllocations{0};
/// Allocations made while `f` runs.
template <class F>
long CountAllocations(F&& f) {
  gAllocations = 0;
  gCountAllocations = true;
  f();
  gCountAllocations = false;
  return gAllocations.load();
}
}  // namespace vhtest
