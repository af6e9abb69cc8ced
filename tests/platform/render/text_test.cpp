/*
 * Checks how marked-up UTF-8 text becomes placed glyphs: parsing into styled characters, laying
 * those out in a box, finding caret stops, and baking the font atlases that supply glyph quads.
 * The layout tests share one font and mostly compare results with that font's own metrics, so few
 * pixel positions are written out. Output objects are reused between calls, which also checks that
 * a parse or layout replaces what the last one left. The closing test feeds the loader cut and
 * altered copies of the same font file.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/file_read.h"
#include "platform/render/rich_text.h"
#include "platform/render/text_layout.h"

namespace engine::render {
namespace {

// The lambda runs on the first call and its result is kept, so the tests share one font along with
// any atlases already baked for it. A load error is reported in whichever test asks first.
std::shared_ptr<Font> Sans() {
  static std::shared_ptr<Font> font = [] {
    std::string error;
    auto f = Font::LoadFile(std::string(VH_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf", error);
    EXPECT_TRUE(f) << error;
    return f;
  }();
  return font;
}

// Gives one byte per styled character, with '~' for anything outside ASCII, so an index into the
// string is also an index into the parsed characters.
std::string Text(const std::vector<StyledChar>& chars) {
  std::string s;
  for (const StyledChar& c : chars) s += c.codepoint < 128 ? static_cast<char>(c.codepoint) : '~';
  return s;
}

TEST(RichText, ColourTagsNestAndMalformedTagsStayVisible) {
  const Color base{0.1f, 0.2f, 0.3f, 1};
  const Color yellow{1, 1, 0, 1};
  const Color red{1, 0, 0, 1};
  // An empty colors list means the case checks the visible text and leaves the colours alone.
  struct Case {
    const char* input;
    const char* visible;
    std::vector<Color> colors;  // per visible char
  };
  // In the second case the inner closing tag brings back red for C, and the outer one brings back
  // the base colour for D. In the fourth, the last hex pair is alpha: 0x80 is 128, and 128 / 255
  // is about 0.502.
  const Case cases[] = {
      {"<color=yellow>A</color>B", "AB", {yellow, base}},
      {"<color=#FF0000>A<color=yellow>B</color>C</color>D", "ABCD", {red, yellow, red, base}},
      {"<COLOR=\"Red\">A", "A", {red}},
      {"<color=#ff000080>A", "A", {{1, 0, 0, 128.0f / 255}}},
      {"<color=nope>A", "<color=nope>A", {}},
      {"<color=#12345>A", "<color=#12345>A", {}},
      {"A</color>", "A</color>", {}},
      {"a<b", "a<b", {}},
      {"<size=20>x", "<size=20>x", {}},
      {"<b>x</b><i>y</i>", "xy", {base, base}},
  };
  std::vector<StyledChar> out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ParseRichText(c.input, base, true, out);
    EXPECT_EQ(Text(out), c.visible);
    // Bounded by both lists, so a parse that yields too few characters fails the text comparison
    // above instead of reading past the end.
    for (size_t i = 0; i < c.colors.size() && i < out.size(); ++i) {
      EXPECT_NEAR(out[i].color.r, c.colors[i].r, 1e-3f);
      EXPECT_NEAR(out[i].color.g, c.colors[i].g, 1e-3f);
      EXPECT_NEAR(out[i].color.b, c.colors[i].b, 1e-3f);
      EXPECT_NEAR(out[i].color.a, c.colors[i].a, 1e-3f);
    }
  }
  // With the third argument false, tags are plain text and even a well-formed pair stays visible.
  ParseRichText("<color=red>A</color>", base, false, out);
  EXPECT_EQ(Text(out), "<color=red>A</color>");
}

TEST(RichText, LogPrefixKeepsItsTextAndBoldFlags) {
  std::vector<StyledChar> out;
  ParseRichText("<color=yellow> LOG -> </color><b>x</b>", Color::White(), true, out);
  EXPECT_EQ(Text(out), " LOG -> x");
  EXPECT_TRUE(out.back().bold);
  EXPECT_FALSE(out.front().bold);
}

TEST(RichText, Utf8DecodesAndReplacesBrokenSequences) {
  std::vector<StyledChar> out;
  // Sequences of two, three and four bytes, so nine bytes give three characters. For the first,
  // 0xC3 0xA9 carries the bits 0x03 and 0x29, and 0x03 * 64 + 0x29 is 0xE9.
  ParseRichText("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", Color::White(), true, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].codepoint, 0xE9u);
  EXPECT_EQ(out[1].codepoint, 0x20ACu);
  EXPECT_EQ(out[2].codepoint, 0x1F600u);
  // In order: a lead byte with nothing after it, a stray continuation byte, an overlong '/', a
  // surrogate (0xD800), and a three-byte sequence cut after two. The first character alone is
  // checked, so the number of replacements is left open.
  for (const char* bad : {"\xC3", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82"}) {
    ParseRichText(bad, Color::White(), true, out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].codepoint, 0xFFFDu) << "bytes of " << bad;
  }
}

float LineRight(const TextLayout& l, Font& f, int line) {
  float right = 0;
  float baseline = l.glyphs.front().baseline +
                   static_cast<float>(line) * f.LineHeight(static_cast<float>(l.fontSize));
  for (const PlacedGlyph& g : l.glyphs) {
    if (std::fabs(g.baseline - baseline) < 0.5f) {
      right = std::max(right, g.x + f.Advance(g.codepoint, static_cast<float>(l.fontSize)));
    }
  }
  return right;
}

TEST(TextLayout, HorizontalAndVerticalAlignment) {
  Font& f = *Sans();
  TextLayout l;
  TextStyle s;
  s.fontSize = 20;
  const float w = 300, h = 100;
  struct Case {
    HAlign h;
    VAlign v;
  };
  for (Case c : {Case{HAlign::Left, VAlign::Upper}, Case{HAlign::Center, VAlign::Middle},
                 Case{HAlign::Right, VAlign::Lower}}) {
    s.hAlign = c.h;
    s.vAlign = c.v;
    LayoutText(f, nullptr, "Level 12", w, h, s, l);
    ASSERT_EQ(l.glyphs.size(), 7u);  // the space draws nothing
    float left = l.glyphs.front().x, right = LineRight(l, f, 0);
    float top = l.glyphs.front().baseline - f.Ascent(20);
    float bottom = top + f.LineHeight(20);
    EXPECT_NEAR(right - left, l.width, 0.01f);
    switch (c.h) {
      case HAlign::Left:
        EXPECT_NEAR(left, 0, 0.01f);
        break;
      case HAlign::Center:
        // Centred means equal gaps: the space left of the text equals the space right of it. The
        // vertical middle case compares top and bottom the same way.
        EXPECT_NEAR(left, w - right, 0.01f);
        break;
      case HAlign::Right:
        EXPECT_NEAR(right, w, 0.01f);
        break;
    }
    switch (c.v) {
      case VAlign::Upper:
        EXPECT_NEAR(top, 0, 0.01f);
        break;
      case VAlign::Middle:
        EXPECT_NEAR(top, h - bottom, 0.01f);
        break;
      case VAlign::Lower:
        EXPECT_NEAR(bottom, h, 0.01f);
        break;
    }
  }
}

TEST(TextLayout, WrapsAtSpacesCutsLongWordsAndHonoursNewlines) {
  Font& f = *Sans();
  TextLayout l;
  TextStyle s;
  s.fontSize = 20;
  float word = MeasureText(f, nullptr, "parking", 20).x;
  // Room for one word per line, not two.
  LayoutText(f, nullptr, "parking parking parking", word * 1.5f, 500, s, l);
  EXPECT_EQ(l.lineCount, 3);
  EXPECT_LE(l.width, word * 1.5f);
  EXPECT_NEAR(l.width, word, 0.01f);  // trailing spaces do not count

  // Twenty letters with room for five a line make four lines. The extra pixel absorbs rounding and
  // is too narrow for a sixth letter.
  LayoutText(f, nullptr, "aaaaaaaaaaaaaaaaaaaa", MeasureText(f, nullptr, "aaaaa", 20).x + 1, 500, s,
             l);
  EXPECT_EQ(l.lineCount, 4);
  EXPECT_TRUE(l.fits);

  s.wrap = false;
  // The empty line between the two adjacent breaks counts, which makes four.
  LayoutText(f, nullptr, "one\ntwo\n\nfour", 10, 500, s, l);
  EXPECT_EQ(l.lineCount, 4);
  EXPECT_FALSE(l.fits);  // too wide for 10 px without wrapping
  Vec2 m = MeasureText(f, nullptr, "one\ntwo", 20);
  EXPECT_NEAR(m.y, 2 * f.LineHeight(20), 0.01f);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
  Font& f = *Sans();
  TextLayout l;
  TextStyle s;
  s.bestFit = true;
  s.minSize = 8;
  s.maxSize = 80;
  const char* msg = "Not enough coins to unlock this car";
  struct Case {
    float w, h;
  };
  for (Case c : {Case{400, 60}, Case{200, 200}, Case{900, 120}}) {
    LayoutText(f, nullptr, msg, c.w, c.h, s, l);
    ASSERT_TRUE(l.fits);
    int chosen = l.fontSize;
    EXPECT_GE(chosen, s.minSize);
    // Proves the choice is the largest by laying out the same text one size up with best fit off:
    // if 30 was chosen, 31 must not fit. At maxSize there is no larger size to try.
    if (chosen < s.maxSize) {
      TextStyle bigger = s;
      bigger.bestFit = false;
      bigger.fontSize = chosen + 1;
      TextLayout b;
      LayoutText(f, nullptr, msg, c.w, c.h, bigger, b);
      EXPECT_FALSE(b.fits) << "size " << chosen + 1 << " would also fit " << c.w << "x" << c.h;
    }
  }
  // Sizes stay within what an atlas can bake, so glyphs are placed for the size drawn.
  TextStyle huge;
  // The box is huge so that the font size cap decides the result, first for a fixed size and then
  // for a best-fit range.
  huge.fontSize = 5000;
  LayoutText(f, nullptr, "A", 10000, 10000, huge, l);
  EXPECT_EQ(l.fontSize, kMaxFontPixels);
  huge.bestFit = true;
  huge.minSize = 300;
  huge.maxSize = 900;
  LayoutText(f, nullptr, "A", 10000, 10000, huge, l);
  EXPECT_EQ(l.fontSize, kMaxFontPixels);

  // Nothing fits: the minimum size is used and the layout says so.
  LayoutText(f, nullptr, msg, 20, 5, s, l);
  EXPECT_EQ(l.fontSize, 8);
  EXPECT_FALSE(l.fits);
}

TEST(TextLayout, GlyphsCarryTagColoursAndUnsupportedCharactersFallBack) {
  Font& f = *Sans();
  TextLayout l;
  TextStyle s;
  s.color = Color::White();
  // The last three bytes are one character, U+4E2D, which the layout replaces with a single '?',
  // hence three glyphs.
  LayoutText(f, nullptr, "a<color=#00FF00>b</color>\xE4\xB8\xAD", 500, 100, s, l);
  ASSERT_EQ(l.glyphs.size(), 3u);
  EXPECT_EQ(l.glyphs[0].color, Color::White());
  EXPECT_EQ(l.glyphs[1].color, Color(0, 1, 0, 1));
  EXPECT_EQ(l.glyphs[2].codepoint, static_cast<uint32_t>('?'));
  EXPECT_GT(l.glyphs[1].x, l.glyphs[0].x);
}

TEST(TextLayout, CaretStopsFollowCharactersAcrossLinesAndMultiByteText) {
  Font& f = *Sans();
  TextLayout l;
  TextStyle s;
  s.fontSize = 20;
  s.richText = false;
  // "caf\xC3\xA9" is 5 bytes; then a line break, then "ok".
  const std::string text = "caf\xC3\xA9\nok";
  LayoutText(f, nullptr, text, 500, 100, s, l);
  CaretStop start, inside, afterE, second, end;
  ASSERT_TRUE(FindCaret(l, 0, start));
  ASSERT_TRUE(FindCaret(l, 4, inside));  // inside the two bytes of e-acute: moves past it
  ASSERT_TRUE(FindCaret(l, 5, afterE));  // before the line break: end of line one
  ASSERT_TRUE(FindCaret(l, 6, second));  // start of line two
  ASSERT_TRUE(FindCaret(l, text.size(), end));
  EXPECT_FLOAT_EQ(start.x, 0);
  EXPECT_FLOAT_EQ(start.top, 0);
  EXPECT_NEAR(afterE.x, MeasureText(f, nullptr, "caf\xC3\xA9", 20, false).x, 0.01f);
  EXPECT_EQ(inside.byte, afterE.byte);
  EXPECT_FLOAT_EQ(second.x, 0);
  EXPECT_NEAR(second.top, f.LineHeight(20), 0.01f);
  EXPECT_NEAR(end.x, MeasureText(f, nullptr, "ok", 20).x, 0.01f);
  EXPECT_NEAR(l.caretHeight, f.LineHeight(20), 0.01f);
  CaretStop past;
  // An offset beyond the text lands on the last stop instead of failing.
  ASSERT_TRUE(FindCaret(l, 999, past));
  EXPECT_EQ(past.byte, end.byte);

  // Centred text: the caret of an empty field sits in the middle.
  s.hAlign = HAlign::Center;
  // Empty text has no glyphs but still yields a caret stop, at 300 / 2 = 150.
  LayoutText(f, nullptr, "", 300, 40, s, l);
  ASSERT_TRUE(FindCaret(l, 0, start));
  EXPECT_FLOAT_EQ(start.x, 150);
}

TEST(Font, AtlasBakesPerSizeAndQuadsSitOnTheBaseline) {
  Font& f = *Sans();
  auto a12 = f.Atlas(12);
  f.Prepare(48, 'A');
  f.Prepare(48, 0x4E2D);  // not one our atlases hold: ignored
  auto a48 = f.Atlas(48);
  EXPECT_NE(a12->serial, a48->serial);
  // The unchanged serial shows that baking size 48 left the atlas for size 12 in place.
  EXPECT_EQ(f.Atlas(12)->serial, a12->serial);  // cached
  GlyphQuad q;
  ASSERT_TRUE(f.Quad(*a48, 'A', q));
  // Quad coordinates are relative to the baseline with y growing downwards, so the top of a letter
  // is negative.
  EXPECT_LT(q.y0, 0);                  // above the baseline
  EXPECT_NEAR(q.y1, 0, 1.5f);          // 'A' stands on it
  EXPECT_GE(q.y0, -f.Ascent(48) - 1);  // and reaches no higher than the ascent
  EXPECT_GT(q.y1 - q.y0, 0.5f * f.Ascent(48));
  EXPECT_FALSE(f.Quad(*a48, 0x4E2D, q));
  std::string error;
  EXPECT_EQ(Font::LoadMemory({1, 2, 3}, error), nullptr);
  EXPECT_EQ(error, "not a TrueType font");
}

// A font file cut short or damaged (a bad download, a modder's file) is refused or draws what it
// still holds; it never takes the game down.
TEST(Font, TruncatedOrDamagedFilesAreRefusedOrDrawWhatTheyHold) {
  std::vector<uint8_t> whole;
  ASSERT_TRUE(ReadRegularFile(std::string(VH_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf", whole));
  int refused = 0;
  // The file header is 12 bytes, so 11 cuts into it and 12 leaves it whole with no table records
  // behind it. The last cut loses a single byte.
  for (size_t cut : {size_t{0}, size_t{11}, size_t{12}, size_t{200}, size_t{4096}, whole.size() / 3,
                     whole.size() / 2, whole.size() - 1}) {
    SCOPED_TRACE(cut);
    std::string error;
    auto f = Font::LoadMemory(std::vector<uint8_t>(whole.begin(), whole.begin() + cut), error);
    if (!f) {
      EXPECT_FALSE(error.empty());
      ++refused;
      continue;
    }
    // A font that still loads has to get through baking and a quad lookup. Whether 'A' is found is
    // ignored, since its outline may have been cut away.
    for (char c : std::string("Ag?")) f->Prepare(24, static_cast<unsigned char>(c));
    auto atlas = f->Atlas(24);
    GlyphQuad q;
    (void)f->Quad(*atlas, 'A', q);
    EXPECT_GE(f->LineHeight(24), 0);
  }
  EXPECT_GT(refused, 0);
  // Every table offset pointing past the end: a directory that promises what is not there.
  std::vector<uint8_t> lying = whole;
  // The table count is big-endian in bytes 4 and 5: 0x00 0x13 would mean 19 tables.
  const size_t tables = static_cast<size_t>(lying[4]) << 8 | lying[5];
  // Records of 16 bytes follow the 12-byte header, each with its table offset in bytes 8 to 11, so
  // the first offset sits at 20 to 23. The bound makes sure those four bytes exist before they are
  // overwritten.
  for (size_t t = 0; t < tables && 12 + t * 16 + 12 <= lying.size(); ++t)
    for (size_t b = 0; b < 4; ++b) lying[12 + t * 16 + 8 + b] = 0x7f;
  std::string error;
  auto f = Font::LoadMemory(std::move(lying), error);
  if (f) f->Prepare(16, 'A');
  // Either outcome is accepted, but a refusal must come with a message.
  EXPECT_TRUE(f || !error.empty());
  std::string missing;
  EXPECT_EQ(Font::LoadFile("/nonexistent.ttf", missing), nullptr);
  EXPECT_NE(missing.find("/nonexistent.ttf: cannot open"), std::string::npos) << missing;
}

}  // namespace
}  // namespace engine::render
