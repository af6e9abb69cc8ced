#include "platform/render/text_layout.h"

#include <cmath>

namespace engine::render {
namespace {

constexpr uint32_t kFallback = '?';

uint32_t Drawable(const Font& f, uint32_t cp) {
  return f.Supports(cp) ? cp : kFallback;
}

float AdvanceOf(Font& font, Font* bold, const StyledChar& c, float px) {
  Font& f = (c.bold && bold) ? *bold : font;
  return f.Advance(Drawable(f, c.codepoint), px);
}

bool IsSpace(uint32_t cp) {
  return cp == ' ' || cp == '\t' || cp == 0xA0;
}

// Splits the styled characters into lines no wider than `maxWidth` (when wrapping).
// Returns the widest line.
float BreakLines(Font& font, Font* bold, const std::vector<StyledChar>& chars, float px, bool wrap,
                 float maxWidth, std::vector<TextLayout::Line>& lines) {
  lines.clear();
  float widest = 0;
  size_t begin = 0;
  float pen = 0;
  size_t lastBreak = SIZE_MAX;  // index of the space a wrap may break at
  float widthAtBreak = 0;
  auto finish = [&](size_t end, float width) {
    lines.push_back({begin, end, width});
    widest = std::max(widest, width);
  };
  // Width of [begin, end) without trailing spaces, which never count against the rectangle.
  auto trimmedWidth = [&](size_t end, float width) {
    while (end > begin && IsSpace(chars[end - 1].codepoint)) {
      --end;
      width -= AdvanceOf(font, bold, chars[end], px);
    }
    return width;
  };
  for (size_t i = 0; i < chars.size(); ++i) {
    uint32_t cp = chars[i].codepoint;
    if (cp == '\n') {
      finish(i, trimmedWidth(i, pen));
      begin = i + 1;
      pen = 0;
      lastBreak = SIZE_MAX;
      continue;
    }
    float adv = AdvanceOf(font, bold, chars[i], px);
    if (wrap && !IsSpace(cp) && pen + adv > maxWidth && i > begin) {
      if (lastBreak != SIZE_MAX) {
        // Break after the last space; the word being built moves down.
        finish(lastBreak, trimmedWidth(lastBreak, widthAtBreak));
        begin = lastBreak + 1;
        pen = 0;
        for (size_t k = begin; k < i; ++k) pen += AdvanceOf(font, bold, chars[k], px);
      } else {
        // One word wider than the rectangle: cut it.
        finish(i, pen);
        begin = i;
        pen = 0;
      }
      lastBreak = SIZE_MAX;
    }
    if (IsSpace(cp)) {
      lastBreak = i;
      widthAtBreak = pen;
    }
    pen += adv;
  }
  finish(chars.size(), trimmedWidth(chars.size(), pen));
  return widest;
}

}  // namespace

void LayoutText(Font& font, Font* bold, std::string_view text, float rectWidth, float rectHeight,
                const TextStyle& style, TextLayout& out) {
  out.glyphs.clear();
  out.carets.clear();
  ParseRichText(text, style.color, style.richText, out.chars);
  const float spacing = style.lineSpacing > 0 ? style.lineSpacing : 1.0f;

  auto measure = [&](int size) {
    float px = static_cast<float>(size);
    float widest = BreakLines(font, bold, out.chars, px, style.wrap, rectWidth, out.lines);
    float height = static_cast<float>(out.lines.size()) * font.LineHeight(px) * spacing;
    return Vec2{widest, height};
  };
  auto fitsIn = [&](Vec2 extent) {
    return extent.x <= rectWidth + 0.01f && extent.y <= rectHeight + 0.01f;
  };

  // Sizes beyond what an atlas bakes would place glyphs for one size and draw another.
  int size = std::clamp(style.fontSize, 1, kMaxFontPixels);
  if (style.bestFit) {
    // Fitting shrinks monotonically with size, so a binary search finds the largest fit.
    int lo = std::clamp(std::min(style.minSize, style.maxSize), 1, kMaxFontPixels);
    int hi = std::clamp(style.maxSize, lo, kMaxFontPixels);
    int best = lo;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (fitsIn(measure(mid))) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = best;
  }
  const Vec2 extent = measure(size);
  const float px = static_cast<float>(size);
  const float lineHeight = font.LineHeight(px) * spacing;

  out.fontSize = size;
  out.width = extent.x;
  out.height = extent.y;
  out.lineCount = static_cast<int>(out.lines.size());
  out.fits = fitsIn(extent);

  float top = 0;
  if (style.vAlign == VAlign::Middle) top = (rectHeight - extent.y) * 0.5f;
  if (style.vAlign == VAlign::Lower) top = rectHeight - extent.y;
  // Extra line spacing is shared above and below the glyphs so a single line stays centred.
  float baseline = top + font.Ascent(px) + (lineHeight - font.LineHeight(px)) * 0.5f;

  out.caretHeight = font.LineHeight(px);
  for (const TextLayout::Line& line : out.lines) {
    float x = 0;
    if (style.hAlign == HAlign::Center) x = (rectWidth - line.width) * 0.5f;
    if (style.hAlign == HAlign::Right) x = rectWidth - line.width;
    const float lineTop = baseline - font.Ascent(px);
    for (size_t i = line.begin; i < line.end; ++i) {
      const StyledChar& c = out.chars[i];
      Font& f = (c.bold && bold) ? *bold : font;
      uint32_t cp = Drawable(f, c.codepoint);
      out.carets.push_back({c.byte, x, lineTop});
      if (!IsSpace(cp)) out.glyphs.push_back({cp, x, baseline, c.color, c.bold && bold});
      // No kerning: line widths for alignment are sums of advances and must match.
      x += f.Advance(cp, px);
    }
    // The line break (or the space a wrap broke at, or the end of the text) sits after the
    // line's last character.
    uint32_t endByte =
        line.end < out.chars.size() ? out.chars[line.end].byte : static_cast<uint32_t>(text.size());
    out.carets.push_back({endByte, x, lineTop});
    baseline += lineHeight;
  }
}

bool FindCaret(const TextLayout& layout, size_t byte, CaretStop& out) {
  if (layout.carets.empty()) return false;
  for (const CaretStop& s : layout.carets) {
    if (s.byte >= byte) {
      out = s;
      return true;
    }
  }
  out = layout.carets.back();
  return true;
}

Vec2 MeasureText(Font& font, Font* bold, std::string_view text, int fontSize, bool richText) {
  std::vector<StyledChar> chars;
  std::vector<TextLayout::Line> lines;
  ParseRichText(text, Color::White(), richText, chars);
  float px = static_cast<float>(std::clamp(fontSize, 1, kMaxFontPixels));
  float widest = BreakLines(font, bold, chars, px, false, 0, lines);
  return {widest, static_cast<float>(lines.size()) * font.LineHeight(px)};
}

}  // namespace engine::render
