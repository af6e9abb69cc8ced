#pragma once
// Counts heap allocations while a test asks for it (steady frames must make none). Replaces the
// global allocation functions, every form of them so that nothing allocated one way is freed
// another: include it in exactly one file of a test program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace vhtest {
inline std::atomic<bool> gCountAllocations{false};
inline std::atomic<long> gAllocations{0};
inline void* CountedAlloc(std::size_t n) {
  if (gCountAllocations) ++gAllocations;
  return std::malloc(n ? n : 1);
}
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

void* operator new(std::size_t n) {
  if (void* p = vhtest::CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = vhtest::CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return vhtest::CountedAlloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return vhtest::CountedAlloc(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
