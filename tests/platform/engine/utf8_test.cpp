// The one UTF-8 reader: what counts as a character in valid and in damaged text.
#include "platform/engine/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::utf8::kReplacement;

std::vector<uint32_t> DecodeAll(std::string_view s) {
  std::vector<uint32_t> out;
  // The loop has no step of its own: Decode moves pos on. It must consume at least one byte even
  // from damaged text, or this would never end.
  for (size_t pos = 0; pos < s.size();) out.push_back(engine::utf8::Decode(s, pos));
  return out;
}

TEST(Utf8, EachMalformedByteIsOneReplacementAndValidTextDecodes) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<uint32_t> decoded;
  };
  // A sequence of the right shape with a forbidden value counts as one replacement, whatever its
  // length: C0 AF and ED A0 80 give one each. A sequence that is cut short gives one for each
  // byte, so E2 82 at the end gives two.
  const Case cases[] = {
      {"ascii and one of each length",
       "a\xC3\xAB\xE2\x82\xAC\xF0\x9F\x9A\x97",
       {'a', 0xEB, 0x20AC, 0x1F697}},
      {"stray continuation", "\x80z", {kReplacement, 'z'}},
      {"cut at the end", "z\xE2\x82", {'z', kReplacement, kReplacement}},
      {"broken by ascii", "\xE2z\x82", {kReplacement, 'z', kReplacement}},
      {"overlong", "\xC0\xAF", {kReplacement}},
      {"surrogate", "\xED\xA0\x80", {kReplacement}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {kReplacement}},
      {"not a lead byte", "\xFF", {kReplacement}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeAll(c.text), c.decoded);
    // Count must agree with Decode on damaged text too.
    EXPECT_EQ(engine::utf8::Count(c.text), c.decoded.size());
  }
}

TEST(Utf8, NextAndPrevStepOverWholeCharacters) {
  // The characters take 1, 2 and 3 bytes, so they start at offsets 0, 1 and 3 and the text ends at
  // 6.
  const std::string s = "a\xC3\xAB\xE2\x82\xAC";  // a, e-diaeresis, euro
  EXPECT_EQ(engine::utf8::Next(s, 0), 1u);
  EXPECT_EQ(engine::utf8::Next(s, 1), 3u);
  EXPECT_EQ(engine::utf8::Next(s, 3), 6u);
  EXPECT_EQ(engine::utf8::Next(s, 6), 6u) << "the end stays the end";
  EXPECT_EQ(engine::utf8::Prev(s, 6), 3u);
  EXPECT_EQ(engine::utf8::Prev(s, 3), 1u);
  EXPECT_EQ(engine::utf8::Prev(s, 1), 0u);
  EXPECT_EQ(engine::utf8::Prev(s, 0), 0u);
}

}  // namespace
