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

constexpr int kPad = 1;  // between glyphs, so that linear filtering never bleeds a neighbour in
constexpr int kMaxSide = 4096;

// A sheet that holds about a hundred glyphs of the size at once; it doubles when it is full.
int FirstSide(int pixelSize) {
  int side = 256;
  while (side < 8 * pixelSize && side < kMaxSide) side *= 2;
  return side;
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

Font::Slot& Font::SlotFor(int pixelSize) {
  ++useClock_;
  for (Slot& s : atlases_) {
    if (s.atlas->pixelSize == pixelSize) {
      s.lastUse = useClock_;
      return s;
    }
  }
  if (static_cast<int>(atlases_.size()) >= kMaxAtlases) {
    auto oldest =
        std::min_element(atlases_.begin(), atlases_.end(),
                         [](const Slot& a, const Slot& b) { return a.lastUse < b.lastUse; });
    atlases_.erase(oldest);
  }
  Slot s;
  s.atlas = std::make_shared<FontAtlas>();
  s.atlas->pixelSize = pixelSize;
  s.atlas->width = s.atlas->height = FirstSide(pixelSize);
  s.atlas->coverage.assign(static_cast<size_t>(s.atlas->width) * s.atlas->height, 0);
  s.atlas->glyphs.assign(static_cast<size_t>(AtlasCharCount()), AtlasGlyph{});
  s.atlas->serial = NextAtlasSerial();
  s.tried.assign(s.atlas->glyphs.size(), 0);
  s.x = s.y = kPad;
  s.lastUse = useClock_;
  atlases_.push_back(std::move(s));
  return atlases_.back();
}

// Shelf packing: left to right, a new shelf below the tallest glyph of the last one.
bool Font::Place(Slot& slot, int width, int rows, AtlasGlyph& out) {
  const int side = slot.atlas->width;
  if (width + 2 * kPad > side) return false;
  int x = slot.x, y = slot.y, shelf = slot.shelf;
  if (x + width + kPad > side) {
    x = kPad;
    y += shelf + kPad;
    shelf = 0;
  }
  if (y + rows + kPad > side) return false;
  out.x0 = static_cast<uint16_t>(x);
  out.y0 = static_cast<uint16_t>(y);
  out.x1 = static_cast<uint16_t>(x + width);
  out.y1 = static_cast<uint16_t>(y + rows);
  slot.x = x + width + kPad;
  slot.y = y;
  slot.shelf = std::max(shelf, rows);
  return true;
}

// A new atlas of `side` holding the glyphs of the full one, packed again in their order; the full
// one stays as it is for whoever still draws with it. False (and nothing changed) when they do
// not all fit.
bool Font::Grow(Slot& slot, int side) {
  const FontAtlas& old = *slot.atlas;
  Slot grown;
  grown.atlas = std::make_shared<FontAtlas>();
  FontAtlas& to = *grown.atlas;
  to.pixelSize = old.pixelSize;
  to.width = to.height = side;
  to.coverage.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
  to.glyphs.assign(old.glyphs.size(), AtlasGlyph{});
  grown.x = grown.y = kPad;
  for (size_t i = 0; i < old.glyphs.size(); ++i) {
    const AtlasGlyph& from = old.glyphs[i];
    const int w = from.x1 - from.x0, rows = from.y1 - from.y0;
    if (w == 0 || rows == 0) continue;
    AtlasGlyph& at = to.glyphs[i];
    if (!Place(grown, w, rows, at)) return false;
    at.xoff = from.xoff;
    at.yoff = from.yoff;
    for (int row = 0; row < rows; ++row)
      std::memcpy(to.coverage.data() + static_cast<size_t>(at.y0 + row) * side + at.x0,
                  old.coverage.data() + static_cast<size_t>(from.y0 + row) * old.width + from.x0,
                  static_cast<size_t>(w));
  }
  to.serial = NextAtlasSerial();
  slot.atlas = std::move(grown.atlas);
  slot.x = grown.x;
  slot.y = grown.y;
  slot.shelf = grown.shelf;
  return true;
}

void Font::Prepare(int pixelSize, uint32_t cp) {
  const int index = AtlasSlot(cp);
  if (index < 0) return;
  pixelSize = std::clamp(pixelSize, 1, kMaxFontPixels);
  Slot& slot = SlotFor(pixelSize);
  if (slot.tried[static_cast<size_t>(index)]) return;
  slot.tried[static_cast<size_t>(index)] = 1;
  const unsigned glyph = GlyphIndex(cp);
  if (glyph == 0) return;
  // The pixel size is the distance from the lowest descent to the highest ascent, as Scale()
  // measures it, so layout and atlas agree.
  if (sizedFor_ != pixelSize) {
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(pixelSize) * 64;
    if (FT_Request_Size(face_, &request) != 0) return;
    sizedFor_ = pixelSize;
  }
  // A glyph that does not load or render (a damaged outline) is left out, not fatal.
  if (FT_Load_Glyph(face_, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return;
  const FT_GlyphSlot ft = face_->glyph;
  const FT_Bitmap& bm = ft->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0 || bm.width > kMaxSide ||
      bm.rows > kMaxSide)
    return;
  const int width = static_cast<int>(bm.width), rows = static_cast<int>(bm.rows);
  AtlasGlyph placed;
  for (int side = slot.atlas->width * 2; !Place(slot, width, rows, placed); side *= 2) {
    // Not even the largest sheet holds it (a font with absurd glyph boxes): it draws nothing
    // rather than something wrong.
    if (side > kMaxSide) return;
    Grow(slot, side);
  }
  placed.xoff = static_cast<float>(ft->bitmap_left);
  placed.yoff = static_cast<float>(-ft->bitmap_top);
  FontAtlas& atlas = *slot.atlas;
  for (int row = 0; row < rows; ++row) {
    const unsigned char* src =
        bm.pitch >= 0 ? bm.buffer + row * bm.pitch : bm.buffer + (rows - 1 - row) * -bm.pitch;
    std::memcpy(
        atlas.coverage.data() + static_cast<size_t>(placed.y0 + row) * atlas.width + placed.x0, src,
        static_cast<size_t>(width));
  }
  atlas.glyphs[static_cast<size_t>(index)] = placed;
  ++atlas.version;
}

std::shared_ptr<const FontAtlas> Font::Atlas(int pixelSize) {
  return SlotFor(std::clamp(pixelSize, 1, kMaxFontPixels)).atlas;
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
