#include "hud/hud_format.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game::hud {

int RoundHalfEven(float value) {
  // The default floating-point rounding mode is to nearest, ties to even.
  return static_cast<int>(std::nearbyint(value));
}

namespace {

// One "D2" field: a minus sign for negatives, then at least two digits.
int WriteD2(int v, char* out, std::size_t room) {
  if (v < 0) return std::snprintf(out, room, "-%02lld", std::llabs(static_cast<long long>(v)));
  return std::snprintf(out, room, "%02d", v);
}

}  // namespace

std::string_view FormatClock(int secs, char (&buf)[32]) {
  // Whole-number division and remainder truncate towards zero, as the clock always has.
  int n = WriteD2(secs / 60, buf, sizeof buf);
  n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), " : ");
  n += WriteD2(secs % 60, buf + n, sizeof buf - static_cast<std::size_t>(n));
  return {buf, static_cast<std::size_t>(n)};
}

std::string_view FormatGeneral(float value, char (&buf)[32]) {
  int n = std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
  return {buf, static_cast<std::size_t>(n)};
}

std::string_view FormatInt(int value, char (&buf)[32]) {
  int n = std::snprintf(buf, sizeof buf, "%d", value);
  return {buf, static_cast<std::size_t>(n)};
}

}  // namespace game::hud
