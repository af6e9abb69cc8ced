// Glyphs are baked into a size's atlas when text first draws them. Whatever order they come in,
// and however often the sheet has to grow, each glyph must be the bitmap a bake of every glyph at
// once gives, at the same offsets, with nothing overlapping and nothing moving within one atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/render/font.h"

namespace engine::render {
namespace {

std::shared_ptr<Font> LoadSans() {
  std::string error;
  auto f = Font::LoadFile(std::string(VH_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf", error);
  EXPECT_TRUE(f) << error;
  return f;
}

std::vector<uint32_t> EveryCodepoint() {
  std::vector<uint32_t> all;
  for (const CodepointRange& r : kAtlasRanges)
    for (uint32_t cp = r.first; cp < r.first + r.count; ++cp) all.push_back(cp);
  return all;
}

// The glyph's coverage, row by row, as its atlas holds it.
std::vector<uint8_t> Bitmap(const FontAtlas& atlas, const AtlasGlyph& g) {
  std::vector<uint8_t> out;
  for (int y = g.y0; y < g.y1; ++y)
    for (int x = g.x0; x < g.x1; ++x) out.push_back(atlas.coverage[size_t(y) * atlas.width + x]);
  return out;
}

size_t SlotOf(uint32_t cp) {
  const auto all = EveryCodepoint();
  return static_cast<size_t>(std::find(all.begin(), all.end(), cp) - all.begin());
}

TEST(FontAtlas, GlyphsBakedOnFirstUseMatchABakeOfEveryGlyphAtOnce) {
  auto eager = LoadSans();
  auto lazy = LoadSans();
  const std::vector<uint32_t> all = EveryCodepoint();
  // 12 px fits one sheet; 96 px outgrows its first sheet several times.
  for (const int px : {12, 31, 96}) {
    SCOPED_TRACE(px);
    for (uint32_t cp : all) eager->Prepare(px, cp);
    const auto reference = eager->Atlas(px);

    // A screen's texts, a few characters at a time, in no order, one size after another.
    std::vector<uint32_t> order = all;
    std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(px)));
    std::vector<std::shared_ptr<const FontAtlas>> seen;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> drawnFrom;  // checked after growth
    for (size_t i = 0; i < order.size(); ++i) {
      lazy->Prepare(px, order[i]);
      if (i % 40 != 39) continue;
      auto now = lazy->Atlas(px);
      if (seen.empty() || seen.back() != now) seen.push_back(now);
      const AtlasGlyph& g = now->glyphs[SlotOf(order[i])];
      drawnFrom.emplace_back(order[i], Bitmap(*now, g));
    }
    const auto done = lazy->Atlas(px);
    EXPECT_EQ(done->pixelSize, px);
    if (px == 96) {
      EXPECT_GT(seen.size(), 1u) << "the sheet grew";
    }

    for (uint32_t cp : all) {
      SCOPED_TRACE(cp);
      const AtlasGlyph& want = reference->glyphs[SlotOf(cp)];
      const AtlasGlyph& got = done->glyphs[SlotOf(cp)];
      EXPECT_EQ(got.x1 - got.x0, want.x1 - want.x0);
      EXPECT_EQ(got.y1 - got.y0, want.y1 - want.y0);
      EXPECT_EQ(got.xoff, want.xoff);
      EXPECT_EQ(got.yoff, want.yoff);
      EXPECT_EQ(Bitmap(*done, got), Bitmap(*reference, want));
    }
    // Glyphs keep a pixel apart within the sheet, so filtering never mixes two.
    for (size_t a = 0; a < done->glyphs.size(); ++a) {
      const AtlasGlyph& g = done->glyphs[a];
      if (g.x1 == g.x0) continue;
      EXPECT_GE(g.x0, 1);
      EXPECT_GE(g.y0, 1);
      EXPECT_LT(g.x1, done->width);
      EXPECT_LT(g.y1, done->height);
      for (size_t b = a + 1; b < done->glyphs.size(); ++b) {
        const AtlasGlyph& h = done->glyphs[b];
        if (h.x1 == h.x0) continue;
        const bool apart = g.x1 < h.x0 || h.x1 < g.x0 || g.y1 < h.y0 || h.y1 < g.y0;
        ASSERT_TRUE(apart) << "glyphs " << a << " and " << b << " touch";
      }
    }
    // A glyph drawn from an atlas before the sheet grew is still there, unchanged, in that atlas.
    for (const auto& [cp, bitmap] : drawnFrom) {
      bool found = false;
      for (const auto& atlas : seen) {
        const AtlasGlyph& g = atlas->glyphs[SlotOf(cp)];
        if (g.x1 != g.x0 && Bitmap(*atlas, g) == bitmap) found = true;
      }
      EXPECT_TRUE(found) << cp;
    }
  }
}

TEST(FontAtlas, AGlyphAddedInPlaceBumpsTheVersionAndAFullSheetMakesANewAtlas) {
  auto f = LoadSans();
  f->Prepare(40, 'A');
  auto first = f->Atlas(40);
  const uint32_t serial = first->serial, version = first->version;
  f->Prepare(40, 'A');  // there already
  EXPECT_EQ(f->Atlas(40)->version, version);
  f->Prepare(40, ' ');  // nothing to draw: no change either
  EXPECT_EQ(f->Atlas(40)->version, version);
  f->Prepare(40, 'B');
  EXPECT_EQ(f->Atlas(40), first) << "room left: the same atlas, one glyph more";
  EXPECT_EQ(f->Atlas(40)->version, version + 1);
  GlyphQuad q;
  EXPECT_TRUE(f->Quad(*first, 'B', q));
  for (uint32_t cp : EveryCodepoint()) f->Prepare(40, cp);
  EXPECT_NE(f->Atlas(40)->serial, serial) << "the full sheet was replaced, not changed";
  EXPECT_EQ(first->serial, serial);
}

}  // namespace
}  // namespace engine::render
