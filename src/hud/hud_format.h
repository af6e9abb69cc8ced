#pragma once
// The HUD's number texts, written into a caller's buffer so a frame builds no string.
#include <cstddef>
#include <string>
#include <string_view>

namespace game::hud {

/// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(float value);

/// "{0:D2} : {1:D2}" of whole seconds: minutes and seconds, each at least two digits
/// (300 -> "05 : 00", -1 -> "00 : -01").
std::string_view FormatClock(int secs, char (&buf)[32]);

/// The general numeric format of a float: up to 7 significant digits, no trailing zeros
/// (40 -> "40", 12.5 -> "12.5", 1e7 -> "1E+07").
std::string_view FormatGeneral(float value, char (&buf)[32]);

/// Whole number in plain decimal.
std::string_view FormatInt(int value, char (&buf)[32]);

/// Sets a text only when it differs, so an unchanged label is not re-laid out.
inline void SetText(std::string& text, std::string_view value) {
  if (text != value) text.assign(value.data(), value.size());
}

}  // namespace game::hud
