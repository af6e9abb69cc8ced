/*
 * Markup is parsed in one pass from left to right that carries the current colour, a stack of the
 * colours it replaced and a count of open bold tags, and stamps that state on each code point it
 * emits. A tag that is accepted changes the state and emits nothing. A tag that is refused falls
 * through to the decoder, so its '<' becomes an ordinary character and scanning resumes right
 * behind it. Colour values are read as hex digits after a '#', otherwise looked up in a name
 * table.
 */
#include "platform/render/rich_text.h"

#include "platform/engine/utf8.h"

#include <array>

namespace engine::render {
namespace {

Color Rgb(uint32_t hex) {
  return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
          static_cast<float>((hex >> 8) & 0xFF) / 255.0f, static_cast<float>(hex & 0xFF) / 255.0f,
          1.0f};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Folds ASCII letters only, without the locale; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool ParseTagColor(std::string_view v, Color& out) {
  // Only a matching pair of quotes is stripped. The length test keeps a lone quote from counting
  // as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  if (!v.empty() && v[0] == '#') {
    if (v.size() != 7 && v.size() != 9) return false;
    // Alpha starts at 1, so the six-digit form is opaque.
    float ch[4] = {1, 1, 1, 1};
    // Each step reads one pair of digits: "#FF8000" gives 255, 128 and 0, stored as 1, 0.502 and
    // 0.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
      int hi = HexDigit(v[i + 1]), lo = i + 2 < v.size() ? HexDigit(v[i + 2]) : -1;
      if (hi < 0 || lo < 0) return false;
      ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  struct Named {
    std::string_view name;
    uint32_t rgb;
  };
  static constexpr std::array<Named, 23> kNames{{
      {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
      {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
      {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
      {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
      {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
      {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
  }};
  for (const Named& n : kNames) {
    if (EqualsIgnoreCase(v, n.name)) {
      out = Rgb(n.rgb);
      return true;
    }
  }
  return false;
}

void ParseRichText(std::string_view text, Color baseColor, bool richText,
                   std::vector<StyledChar>& out) {
  out.clear();
  // Colour stack depth is small in practice; a fixed array keeps parsing allocation-free.
  constexpr int kMaxDepth = 16;
  Color stack[kMaxDepth];
  int depth = 0;
  // A count rather than a flag: in <b><b>x</b>y</b> the y is still bold.
  int boldDepth = 0;
  Color color = baseColor;
  size_t pos = 0;
  while (pos < text.size()) {
    if (richText && text[pos] == '<') {
      size_t close = text.find('>', pos + 1);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(pos + 1, close - pos - 1);
        bool handled = true;
        if (tag.size() > 6 && EqualsIgnoreCase(tag.substr(0, 6), "color=")) {
          Color c;
          // With sixteen colours open, a further one is refused and stays text, which keeps the
          // push inside the array.
          if (ParseTagColor(tag.substr(6), c) && depth < kMaxDepth) {
            // Saves the colour being replaced, so closing blue inside red returns to red, not to
            // the base colour.
            stack[depth++] = color;
            color = c;
          } else {
            handled = false;
          }
        } else if (EqualsIgnoreCase(tag, "/color") && depth > 0) {
          color = stack[--depth];
        } else if (EqualsIgnoreCase(tag, "b")) {
          ++boldDepth;
        } else if (EqualsIgnoreCase(tag, "/b") && boldDepth > 0) {
          --boldDepth;
        } else if (EqualsIgnoreCase(tag, "i") || EqualsIgnoreCase(tag, "/i")) {
          // Italics are accepted and drawn upright: we ship no oblique face.
        } else {
          handled = false;
        }
        if (handled) {
          pos = close + 1;
          continue;
        }
      }
    }
    // Taken before Decode, which moves pos past the bytes it reads.
    const uint32_t start = static_cast<uint32_t>(pos);
    uint32_t cp = utf8::Decode(text, pos);
    out.push_back({cp, color, boldDepth > 0, start});
  }
}

}  // namespace engine::render
