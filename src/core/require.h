#pragma once
// A missing reference or resource stops the current step with an error line; the engine turns an
// exception thrown from any step into exactly that.
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

template <class T>
T& Require(T* ptr, std::string_view what) {
  // The text is built only on failure: per-frame callers pass literals longer than a short string.
  if (!ptr) throw std::runtime_error(std::string(what) + " is missing");
  return *ptr;
}

}  // namespace game
