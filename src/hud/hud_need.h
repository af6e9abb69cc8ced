#pragma once
// A missing reference stops the current step with an error line (the engine turns the exception
// into one). The name is a plain C string so that the per-frame steps build nothing unless a
// reference is actually missing.
#include <stdexcept>
#include <string>

namespace game::hud {

template <class T>
T& Need(T* ptr, const char* what) {
  if (!ptr) throw std::runtime_error(std::string(what) + " is missing");
  return *ptr;
}

}  // namespace game::hud
