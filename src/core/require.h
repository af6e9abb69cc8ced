#pragma once
// A missing reference or resource stops the current step with an error line; the engine turns an
// exception thrown from any step into exactly that.
#include <stdexcept>
#include <string>

namespace game {

template <class T>
T& Require(T* ptr, const std::string& what) {
  if (!ptr) throw std::runtime_error(what + " is missing");
  return *ptr;
}

}  // namespace game
