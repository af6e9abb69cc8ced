#include "platform/render/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <fstream>

#include "platform/engine/file_read.h"

namespace engine::render {

std::string DecodeImage(const uint8_t* data, size_t size, Image& out) {
  out = {};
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
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
  if (!pixels) return std::string("cannot decode image: ") + stbi_failure_reason();
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const size_t row = static_cast<size_t>(w) * 4;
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

}  // namespace engine::render
