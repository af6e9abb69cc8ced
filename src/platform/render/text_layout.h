#pragma once
// Places the glyphs of a text inside a rectangle: word wrap, alignment, line spacing, best fit
// and colour tags. Coordinates are pixels with the origin at the rectangle's top-left corner and
// y growing downwards, the overlay's convention. The UI measures with the same code it draws with.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/font.h"
#include "platform/render/rich_text.h"

namespace engine::render {

enum class HAlign { Left, Center, Right };
enum class VAlign { Upper, Middle, Lower };

/// How a text is laid out; sizes in pixels.
struct TextStyle {
  int fontSize = 14;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Upper;
  bool wrap = true;      ///< break lines at spaces to stay within the rectangle's width
  bool bestFit = false;  ///< pick the largest size in [minSize, maxSize] that fits the rectangle
  int minSize = 10;
  int maxSize = 40;
  float lineSpacing = 1.0f;
  bool richText = true;
  Color color = Color::Black();
};

/// One drawable glyph: pen position on its baseline and its colour.
struct PlacedGlyph {
  uint32_t codepoint;
  float x;
  float baseline;
  Color color;
  bool bold;
};

/// Where a caret before the character at `byte` goes: its left edge and the top of its line.
struct CaretStop {
  uint32_t byte;
  float x;
  float top;
};

/// The result of a layout; reuse one per text to keep layout allocation-free.
struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  ///< visible glyphs only (no spaces or line breaks)
  int fontSize = 0;                 ///< the size used (differs from the style's under best fit)
  float width = 0;                  ///< widest line
  float height = 0;                 ///< lines times line height
  int lineCount = 0;
  bool fits = true;               ///< everything inside the rectangle
  float caretHeight = 0;          ///< height of a caret: the font's line height at fontSize
  std::vector<CaretStop> carets;  ///< one per character and one for the end, in byte order

  // Scratch kept between calls.
  std::vector<StyledChar> chars;
  struct Line {
    size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
};

/// Lays out `text` in a `rectWidth` x `rectHeight` rectangle. `bold` may be null (bold runs then
/// use `font`).
void LayoutText(Font& font, Font* bold, std::string_view text, float rectWidth, float rectHeight,
                const TextStyle& style, TextLayout& out);

/// The caret spot for a byte offset into the laid-out text (an offset inside a character or a
/// tag goes to the next character). False only for a layout without stops.
bool FindCaret(const TextLayout& layout, size_t byte, CaretStop& out);

/// Width and height of `text` on one line per '\n' at `fontSize` (tags honoured when
/// `richText`), for layout code that sizes a widget to its text.
Vec2 MeasureText(Font& font, Font* bold, std::string_view text, int fontSize, bool richText = true);

}  // namespace engine::render
