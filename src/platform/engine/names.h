#pragma once
// Names typed by people (key names in settings, controller buttons in a mapping file) compare
// without regard to ASCII case: "escape", "Escape" and "ESCAPE" are one key.
#include <cstddef>
#include <string_view>

namespace engine {

/// True when `a` and `b` are equal ignoring the case of ASCII letters.
constexpr bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace engine
