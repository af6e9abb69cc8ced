/*
 * Turns encoded pictures into bottom-up RGBA8 pixels, writes such pixels back out as PNG and
 * shrinks them for mipmaps. Loading from a file reads the bytes and hands them to the same decoder
 * that takes pictures from memory, so both paths get the same size checks. Errors travel as
 * strings, where an empty one means success, and no state is kept between calls.
 */
#include "platform/render/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/engine/file_read.h"

namespace engine::render {

std::string DecodeImage(const uint8_t* data, size_t size, Image& out) {
  out = {};
  // stb takes the length as an int, so a larger size would not survive the cast below. An empty
  // file also ends here, before its data pointer is used.
  if (size == 0 || size > static_cast<size_t>(INT32_MAX)) return "empty or oversized image data";
  int len = static_cast<int>(size);
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
    return std::string("not a readable image: ") + stbi_failure_reason();
  }
  if (w <= 0 || h <= 0) return "image has no pixels";
  // Checked before decoding so a hostile header cannot make us allocate gigabytes.
  if (w > kMaxImageSize || h > kMaxImageSize) {
    return "image is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " +
           std::to_string(kMaxImageSize) + "x" + std::to_string(kMaxImageSize);
  }
  // The 4 asks for RGBA whatever the file holds; comp still reports the file's own channel count.
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
  if (!pixels) return std::string("cannot decode image: ") + stbi_failure_reason();
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const size_t row = static_cast<size_t>(w) * 4;
  // stb delivers the top row first, so rows are flipped: with h = 3, source row 0 lands in row 2.
  for (int y = 0; y < h; ++y) {
    std::memcpy(out.rgba.data() + static_cast<size_t>(h - 1 - y) * row,
                pixels + static_cast<size_t>(y) * row, row);
  }
  stbi_image_free(pixels);
  return {};
}

std::string LoadImageFile(const std::string& path, Image& out) {
  std::vector<uint8_t> bytes;
  if (FileReadResult read = ReadRegularFile(path, bytes); !read) return read.error;
  std::string err = DecodeImage(bytes.data(), bytes.size(), out);
  return err.empty() ? err : path + ": " + err;
}

std::string WritePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp) {
  if (width <= 0 || height <= 0 || !rgbaBottomUp) return path + ": nothing to write";
  const int stride = width * 4;
  // A negative stride from the last row writes the image top row first without a copy.
  const uint8_t* last =
      rgbaBottomUp + static_cast<size_t>(height - 1) * static_cast<size_t>(stride);
  if (!stbi_write_png(path.c_str(), width, height, 4, last, -stride)) {
    return path + ": cannot write PNG";
  }
  return {};
}

// `out` must be a different image from `src`, because it is resized before `src` is read.
void HalveImage(const Image& src, Image& out) {
  out.width = std::max(1, src.width / 2);
  out.height = std::max(1, src.height / 2);
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  // The clamp serves sides of one pixel: at width 1, x = 1 reads column 0 again.
  const auto at = [&src](int x, int y) {
    return &src.rgba[(static_cast<size_t>(std::min(y, src.height - 1)) * src.width +
                      static_cast<size_t>(std::min(x, src.width - 1))) *
                     4];
  };
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const uint8_t* a = at(2 * x, 2 * y);
      const uint8_t* b = at(2 * x + 1, 2 * y);
      const uint8_t* c = at(2 * x, 2 * y + 1);
      const uint8_t* d = at(2 * x + 1, 2 * y + 1);
      uint8_t* o = &out.rgba[(static_cast<size_t>(y) * out.width + static_cast<size_t>(x)) * 4];
      // The sum is an int, so four bytes cannot overflow it. Adding 2 rounds to nearest: 0, 0, 1,
      // 1 gives 4 / 4 = 1.
      for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
}

}  // namespace engine::render
