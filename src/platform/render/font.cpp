#include "platform/render/font.h"

#include <algorithm>
#include <fstream>

namespace engine::render {
namespace {

uint32_t NextAtlasSerial() {
  static uint32_t serial = 0;
  return ++serial;
}

// Index of `cp` in the atlas' char table, or -1.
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

}  // namespace

std::shared_ptr<Font> Font::LoadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  auto font = LoadMemory(std::move(bytes), error);
  if (!font) error = path + ": " + error;
  return font;
}

std::shared_ptr<Font> Font::LoadMemory(std::vector<uint8_t> bytes, std::string& error) {
  auto font = std::shared_ptr<Font>(new Font());
  font->bytes_ = std::move(bytes);
  const unsigned char* data = font->bytes_.data();
  // stb_truetype trusts its input; at least make sure a font table directory is there.
  if (font->bytes_.size() < 12 || stbtt_GetFontOffsetForIndex(data, 0) < 0 ||
      !stbtt_InitFont(&font->info_, data, stbtt_GetFontOffsetForIndex(data, 0))) {
    error = "not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->info_, &font->ascent_, &font->descent_, &font->lineGap_);
  if (font->ascent_ - font->descent_ <= 0) {
    error = "font has no vertical metrics";
    return nullptr;
  }
  for (uint32_t c = 0; c < 128; ++c) {
    font->asciiGlyph_[c] = stbtt_FindGlyphIndex(&font->info_, static_cast<int>(c));
  }
  return font;
}

int Font::GlyphIndex(uint32_t cp) const {
  if (cp < 128) return asciiGlyph_[cp];
  return stbtt_FindGlyphIndex(&info_, static_cast<int>(cp));
}

float Font::Advance(uint32_t cp, float px) const {
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&info_, GlyphIndex(cp), &advance, &lsb);
  return static_cast<float>(advance) * Scale(px);
}

bool Font::Supports(uint32_t cp) const {
  return AtlasSlot(cp) >= 0 && GlyphIndex(cp) != 0;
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
  atlas->chars.resize(static_cast<size_t>(AtlasCharCount()));
  // Start small and double until every glyph fits; large sizes need the bigger sheets.
  for (int side = 256; side <= 4096; side *= 2) {
    atlas->width = atlas->height = side;
    atlas->coverage.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, atlas->coverage.data(), side, side, 0, 1, nullptr)) continue;
    std::vector<stbtt_pack_range> ranges;
    size_t offset = 0;
    for (const CodepointRange& r : kAtlasRanges) {
      stbtt_pack_range pr{};
      pr.font_size = static_cast<float>(pixelSize);
      pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
      pr.num_chars = static_cast<int>(r.count);
      pr.chardata_for_range = atlas->chars.data() + offset;
      offset += r.count;
      ranges.push_back(pr);
    }
    int ok =
        stbtt_PackFontRanges(&pc, bytes_.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pc);
    if (ok) break;
  }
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
  if (slot < 0 || static_cast<size_t>(slot) >= atlas.chars.size()) return false;
  const stbtt_packedchar& c = atlas.chars[static_cast<size_t>(slot)];
  float iw = 1.0f / static_cast<float>(atlas.width), ih = 1.0f / static_cast<float>(atlas.height);
  out = {c.xoff, c.yoff, c.xoff2, c.yoff2, c.x0 * iw, c.y0 * ih, c.x1 * iw, c.y1 * ih};
  return true;
}

}  // namespace engine::render
