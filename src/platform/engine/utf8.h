#pragma once
// The one UTF-8 reader of the engine and the game: text drawing, text fields, typewriter effects
// and name lengths all step through text with it, so they agree on what a character is.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::utf8 {

/// What a malformed byte reads as.
inline constexpr uint32_t kReplacement = 0xFFFD;

/// True for the bytes that continue a sequence (10xxxxxx).
constexpr bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

/// Decodes the character at `pos` and moves `pos` past it. A malformed byte (a stray
/// continuation, a cut or overlong sequence, a surrogate, a value above U+10FFFF) reads as
/// kReplacement and moves `pos` by one byte. `pos` must be before the end.
constexpr uint32_t Decode(std::string_view s, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  size_t len = 0;
  uint32_t cp = 0, min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  if (pos + len > s.size()) {
    ++pos;
    return kReplacement;
  }
  for (size_t i = 1; i < len; ++i) {
    const uint8_t b = byte(pos + i);
    if (!IsContinuation(b)) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos += len;
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

/// The byte just after the character at `pos` (`s.size()` from the end on).
constexpr size_t Next(std::string_view s, size_t pos) {
  if (pos >= s.size()) return s.size();
  Decode(s, pos);
  return pos;
}

/// The start of the character before `pos` (0 from the start on).
constexpr size_t Prev(std::string_view s, size_t pos) {
  if (pos == 0) return 0;
  --pos;
  while (pos > 0 && IsContinuation(static_cast<unsigned char>(s[pos]))) --pos;
  return pos;
}

/// The number of characters in `s`, each malformed byte counting as one.
constexpr size_t Count(std::string_view s) {
  size_t n = 0;
  for (size_t pos = 0; pos < s.size(); ++n) Decode(s, pos);
  return n;
}

}  // namespace engine::utf8
