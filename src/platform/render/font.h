#pragma once
// A TrueType or OpenType font (read by FreeType, which is built to take damaged and hostile files)
// with its metrics at any pixel size and glyph atlases, one per integer pixel size, into which
// each glyph is baked the first time text draws it (a screen draws a few dozen of the six hundred
// characters an atlas can hold). Pure CPU: layout and measurement work without a GL context; the
// renderer uploads an atlas when it first draws with it and again when it has grown.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine::render {

/// Largest pixel size we bake an atlas for (and lay text out at): every glyph of our ranges
/// still fits one 4096 x 4096 sheet.
constexpr int kMaxFontPixels = 256;

/// Where one glyph of an atlas lies in its sheet (pixels, top row 0) and where its bitmap sits
/// relative to the pen on the baseline (pixels, y down). An empty box: nothing to draw.
struct AtlasGlyph {
  uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float xoff = 0, yoff = 0;
};

/// One size of a font: an 8-bit coverage bitmap and where each glyph baked so far sits in it.
/// Glyphs are added in place (a glyph never moves within one atlas, so quads made earlier stay
/// right); when the sheet is full the font starts a larger atlas with a new serial.
struct FontAtlas {
  int pixelSize = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;   ///< width * height bytes, top row first
  std::vector<AtlasGlyph> glyphs;  ///< one per code point of kAtlasRanges, in their order
  uint32_t serial = 0;             ///< unique per atlas, so the renderer can cache its texture
  uint32_t version = 0;  ///< counts the glyphs added, so the renderer knows to upload again
};

/// Where a glyph lands on screen, relative to the pen on the baseline (pixels, y down), and its
/// texture coordinates in the atlas (v down from the atlas' top row).
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Loads a .ttf file; returns null and fills `error` when it cannot.
  static std::shared_ptr<Font> LoadFile(const std::string& path, std::string& error);
  /// Takes the bytes of a .ttf file.
  static std::shared_ptr<Font> LoadMemory(std::vector<uint8_t> bytes, std::string& error);
  /// Largest font file read (DejaVu Sans is 0.7 MB).
  static constexpr size_t kMaxFileBytes = size_t{32} << 20;

  /// Distance from the baseline up to the top of the tallest glyphs at `px` pixels.
  float Ascent(float px) const { return static_cast<float>(ascent_) * Scale(px); }
  /// Distance from the baseline down to the lowest glyph bottoms (positive) at `px` pixels.
  float Descent(float px) const { return static_cast<float>(-descent_) * Scale(px); }
  /// Baseline-to-baseline distance at `px` pixels.
  float LineHeight(float px) const {
    return static_cast<float>(ascent_ - descent_ + lineGap_) * Scale(px);
  }
  /// Pen advance of `codepoint` at `px` pixels.
  float Advance(uint32_t codepoint, float px) const;
  /// True when the font has a glyph for `codepoint` and our atlases bake it.
  bool Supports(uint32_t codepoint) const;

  /// Bakes `codepoint` into the atlas for `pixelSize` unless it is there (or not one our
  /// atlases hold). Prepare every glyph of a text before fetching the atlas to draw it with:
  /// a full sheet makes a new atlas.
  void Prepare(int pixelSize, uint32_t codepoint);
  /// The atlas for `pixelSize` (1..kMaxFontPixels) with the glyphs prepared so far; the least
  /// recently used of more than kMaxAtlases sizes is dropped (holders of the pointer keep theirs
  /// alive).
  std::shared_ptr<const FontAtlas> Atlas(int pixelSize);
  /// Quad of a glyph in `atlas` for a pen at (0, 0); false when the atlas lacks it.
  bool Quad(const FontAtlas& atlas, uint32_t codepoint, GlyphQuad& out) const;

  static constexpr int kMaxAtlases = 12;

 private:
  Font() = default;
  float Scale(float px) const { return px / static_cast<float>(ascent_ - descent_); }
  unsigned GlyphIndex(uint32_t codepoint) const;
  struct Slot;
  Slot& SlotFor(int pixelSize);
  bool Place(Slot& slot, int width, int rows, AtlasGlyph& out);
  bool Grow(Slot& slot, int side);

  std::vector<uint8_t> bytes_;  ///< FreeType reads the face from here: kept as long as the face
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::array<unsigned, 128> asciiGlyph_{};
  struct Slot {
    std::shared_ptr<FontAtlas> atlas;
    uint64_t lastUse = 0;
    std::vector<uint8_t> tried;   ///< per glyph of kAtlasRanges: baked (or found empty) already
    int x = 0, y = 0, shelf = 0;  ///< where the next glyph goes on the current shelf
  };
  std::vector<Slot> atlases_;
  uint64_t useClock_ = 0;
  int sizedFor_ = 0;  ///< the pixel size the face was last set to
};

/// The code point ranges every atlas bakes: ASCII, Latin-1 and Latin Extended-A/B, general
/// punctuation (dashes, quotes, ellipsis), the euro and trade mark signs and the replacement
/// character. Others draw as '?'.
struct CodepointRange {
  uint32_t first;
  uint32_t count;
};
inline constexpr CodepointRange kAtlasRanges[] = {
    {32, 95}, {160, 432}, {0x2010, 0x18}, {0x20AC, 1}, {0x2122, 1}, {0xFFFD, 1},
};

}  // namespace engine::render
