// Every plain form of the allocation functions is replaced, so that nothing allocated one way is
// freed another.
#include "tests/support/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
// Counts the attempt before malloc runs, so a failed allocation is counted too, while frees are
// never counted. malloc(0) may return null, which the callers would take for failure, so a request
// for 0 bytes asks for 1.
void* CountedAlloc(std::size_t n) {
  if (vhtest::gCountAllocations) ++vhtest::gAllocations;
  return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) {
  // The plain forms must not return null, so a null from malloc becomes bad_alloc here; the
  // nothrow forms hand it on.
  if (void* p = CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return CountedAlloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return CountedAlloc(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
// free needs no size, so the sized forms drop it.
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
