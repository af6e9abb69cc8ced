// Meshes, pictures and rich text come from files a player or a modder can change: none of them
// may crash, hang or over-allocate on any input. The first byte picks the parser.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/obj_parser.h"
#include "platform/render/rich_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t which = data[0] % 3;
  ++data;
  --size;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (which == 0) {
    engine::render::MeshData mesh;
    (void)engine::render::ParseObj(text, mesh);
  } else if (which == 1) {
    engine::render::Image image;
    (void)engine::render::DecodeImage(data, size, image);
  } else {
    std::vector<engine::render::StyledChar> chars;
    engine::render::ParseRichText(text, engine::Color::White(), true, chars);
  }
  return 0;
}
