// Font files come with the content, and a modder or a bad download can change them: the font
// reader either refuses the bytes with a line or gives a font whose metrics, atlas and quads are
// sane, on any input. The input's length picks the pixel size of the atlas, so a seed is a
// plain font file.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::render::Font;
  if (size == 0) return 0;
  const int px = 1 + static_cast<int>(size % 48);
  std::string error;
  auto font = Font::LoadMemory(std::vector<uint8_t>(data, data + size), error);
  if (!font) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!std::isfinite(font->LineHeight(static_cast<float>(px)))) std::abort();
  auto atlas = font->Atlas(px);
  if (atlas->width <= 0 || atlas->coverage.size() != static_cast<size_t>(atlas->width) *
                                                         static_cast<size_t>(atlas->height))
    std::abort();
  for (uint32_t cp :
       {uint32_t{'A'}, uint32_t{'g'}, uint32_t{0xE9}, uint32_t{0x20AC}, uint32_t{0x4E2D}}) {
    engine::render::GlyphQuad q;
    if (font->Quad(*atlas, cp, q) && (q.u0 < 0 || q.u1 > 1 || q.v0 < 0 || q.v1 > 1)) std::abort();
    (void)font->Supports(cp);
    if (!std::isfinite(font->Advance(cp, static_cast<float>(px)))) std::abort();
  }
  return 0;
}
