#include "platform/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstring>

#include "platform/engine/file_read.h"

namespace engine::render {
namespace {

uint32_t NextAtlasSerial() {
  static uint32_t serial = 0;
  return ++serial;
}

// Index of `cp` in the atlas' glyph table, or -1.
int AtlasSlot(uint32_t cp) {
  int base = 0;
  for (const CodepointRange& r : kAtlasRanges) {
    if (cp >= r.first && cp < r.first + r.count) return base + static_cast<int>(cp - r.first);
    base += static_cast<int>(r.count);
  }
  return -1;
}

int AtlasCharCount() {
  int n = 0;
  for (const CodepointRange& r : kAtlasRanges) n += static_cast<int>(r.count);
  return n;
}

// One glyph rendered at the atlas' size, before it has a place in the sheet.
struct Rendered {
  int width = 0, rows = 0;
  int left = 0, top = 0;
  std::vector<uint8_t> coverage;
};

// Places every glyph on shelves of a `side` x `side` sheet, one pixel apart so that linear
// filtering never bleeds a neighbour in. False when they do not all fit.
bool Pack(const std::vector<Rendered>& glyphs, int side, FontAtlas& atlas) {
  constexpr int kPad = 1;
  int x = kPad, y = kPad, shelf = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Rendered& g = glyphs[i];
    AtlasGlyph& out = atlas.glyphs[i];
    out = {};
    if (g.width == 0 || g.rows == 0) continue;
    if (g.width + 2 * kPad > side) return false;
    if (x + g.width + kPad > side) {
      x = kPad;
      y += shelf + kPad;
      shelf = 0;
    }
    if (y + g.rows + kPad > side) return false;
    out.x0 = static_cast<uint16_t>(x);
    out.y0 = static_cast<uint16_t>(y);
    out.x1 = static_cast<uint16_t>(x + g.width);
    out.y1 = static_cast<uint16_t>(y + g.rows);
    out.xoff = static_cast<float>(g.left);
    out.yoff = static_cast<float>(-g.top);
    x += g.width + kPad;
    shelf = std::max(shelf, g.rows);
  }
  atlas.width = atlas.height = side;
  atlas.coverage.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Rendered& g = glyphs[i];
    const AtlasGlyph& at = atlas.glyphs[i];
    for (int row = 0; row < g.rows; ++row)
      std::memcpy(atlas.coverage.data() + static_cast<size_t>(at.y0 + row) * side + at.x0,
                  g.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(g.width),
                  static_cast<size_t>(g.width));
  }
  return true;
}

}  // namespace

Font::~Font() {
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (FileReadResult read = ReadRegularFile(path, bytes, kMaxFileBytes); !read) {
    error = read.error;
    return nullptr;
  }
  auto font = LoadMemory(std::move(bytes), error);
  if (!font) error = path + ": " + error;
  return font;
}

std::shared_ptr<Font> Font::LoadMemory(std::vector<uint8_t> bytes, std::string& error) {
  auto font = std::shared_ptr<Font>(new Font());
  font->bytes_ = std::move(bytes);
  if (FT_Init_FreeType(&font->library_) != 0) {
    font->library_ = nullptr;
    error = "cannot start the font library";
    return nullptr;
  }
  if (font->bytes_.empty() ||
      FT_New_Memory_Face(font->library_, font->bytes_.data(),
                         static_cast<FT_Long>(font->bytes_.size()), 0, &font->face_) != 0) {
    font->face_ = nullptr;
    error = "not a TrueType font";
    return nullptr;
  }
  FT_Face face = font->face_;
  // Text is laid out from outline metrics at any size; a bitmap-only font has none.
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    error = "not a scalable font";
    return nullptr;
  }
  font->ascent_ = face->ascender;
  font->descent_ = face->descender;
  font->lineGap_ = std::max(0, face->height - (face->ascender - face->descender));
  if (font->ascent_ - font->descent_ <= 0) {
    error = "font has no vertical metrics";
    return nullptr;
  }
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    error = "font has no Unicode character map";
    return nullptr;
  }
  for (uint32_t c = 0; c < 128; ++c) font->asciiGlyph_[c] = FT_Get_Char_Index(face, c);
  return font;
}

unsigned Font::GlyphIndex(uint32_t cp) const {
  if (cp < 128) return asciiGlyph_[cp];
  return FT_Get_Char_Index(face_, cp);
}

float Font::Advance(uint32_t cp, float px) const {
  FT_Fixed advance = 0;
  // Unscaled, unhinted: the same advance at every size, in font units.
  if (FT_Get_Advance(face_, GlyphIndex(cp), FT_LOAD_NO_SCALE, &advance) != 0) return 0;
  return static_cast<float>(advance) * Scale(px);
}

bool Font::Supports(uint32_t cp) const {
  return AtlasSlot(cp) >= 0 && GlyphIndex(cp) != 0;
}

void Font::Bake(FontAtlas& atlas) {
  atlas.glyphs.assign(static_cast<size_t>(AtlasCharCount()), AtlasGlyph{});
  std::vector<Rendered> rendered(atlas.glyphs.size());
  // The pixel size is the distance from the lowest descent to the highest ascent, as Scale()
  // measures it, so layout and atlas agree.
  FT_Size_RequestRec request{};
  request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
  request.height = static_cast<FT_Long>(atlas.pixelSize) * 64;
  if (FT_Request_Size(face_, &request) == 0) {
    size_t i = 0;
    for (const CodepointRange& r : kAtlasRanges) {
      for (uint32_t cp = r.first; cp < r.first + r.count; ++cp, ++i) {
        const unsigned index = GlyphIndex(cp);
        // A glyph that does not load or render (a damaged outline) is left out, not fatal.
        if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
          continue;
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0 ||
            bm.width > 4096 || bm.rows > 4096)
          continue;
        Rendered& g = rendered[i];
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
        for (int row = 0; row < g.rows; ++row) {
          const unsigned char* src = bm.pitch >= 0 ? bm.buffer + row * bm.pitch
                                                   : bm.buffer + (g.rows - 1 - row) * -bm.pitch;
          std::memcpy(g.coverage.data() + static_cast<size_t>(row) * g.width, src,
                      static_cast<size_t>(g.width));
        }
      }
    }
  }
  // Start small and double until every glyph fits; large sizes need the bigger sheets.
  for (int side = 256; side <= 4096; side *= 2)
    if (Pack(rendered, side, atlas)) return;
  // Not even the largest sheet holds them (a font with absurd glyph boxes): draw no glyph
  // rather than a wrong one.
  atlas.glyphs.assign(atlas.glyphs.size(), AtlasGlyph{});
  atlas.width = atlas.height = 1;
  atlas.coverage.assign(1, 0);
}

std::shared_ptr<const FontAtlas> Font::Atlas(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxFontPixels);
  ++useClock_;
  for (Slot& s : atlases_) {
    if (s.atlas->pixelSize == pixelSize) {
      s.lastUse = useClock_;
      return s.atlas;
    }
  }
  auto atlas = std::make_shared<FontAtlas>();
  atlas->pixelSize = pixelSize;
  Bake(*atlas);
  atlas->serial = NextAtlasSerial();

  if (static_cast<int>(atlases_.size()) >= kMaxAtlases) {
    auto oldest =
        std::min_element(atlases_.begin(), atlases_.end(),
                         [](const Slot& a, const Slot& b) { return a.lastUse < b.lastUse; });
    atlases_.erase(oldest);
  }
  atlases_.push_back({atlas, useClock_});
  return atlas;
}

bool Font::Quad(const FontAtlas& atlas, uint32_t cp, GlyphQuad& out) const {
  int slot = AtlasSlot(cp);
  if (slot < 0 || static_cast<size_t>(slot) >= atlas.glyphs.size()) return false;
  const AtlasGlyph& g = atlas.glyphs[static_cast<size_t>(slot)];
  float iw = 1.0f / static_cast<float>(atlas.width), ih = 1.0f / static_cast<float>(atlas.height);
  out = {g.xoff,
         g.yoff,
         g.xoff + static_cast<float>(g.x1 - g.x0),
         g.yoff + static_cast<float>(g.y1 - g.y0),
         g.x0 * iw,
         g.y0 * ih,
         g.x1 * iw,
         g.y1 * ih};
  return true;
}

}  // namespace engine::render
