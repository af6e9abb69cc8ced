#pragma once
// Turns UTF-8 text with our markup into styled code points. Recognised tags: <color=name>,
// <color=#RRGGBB>, <color=#RRGGBBAA>, </color>, <b>, </b>, <i>, </i>. Anything else that looks
// like a tag (unknown name, bad colour, unbalanced close) is shown as typed, so a stray '<' in a
// message never swallows text.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace engine::render {

/// One code point with the style in force where it appears.
struct StyledChar {
  uint32_t codepoint;
  Color color;
  bool bold;
  uint32_t byte;  ///< offset of its first byte in the source text
};

/// Decodes `text` into `out` (cleared first, capacity kept). With `richText` off, tags are
/// plain characters. Invalid UTF-8 bytes decode as U+FFFD.
void ParseRichText(std::string_view text, Color baseColor, bool richText,
                   std::vector<StyledChar>& out);

/// Reads a colour name ("yellow", "red", ...) or "#RRGGBB" / "#RRGGBBAA". False when unknown.
bool ParseTagColor(std::string_view value, Color& out);

}  // namespace engine::render
