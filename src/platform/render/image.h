#pragma once
// Decoded pixel images (PNG/JPG through stb_image) and PNG writing. Rows are stored bottom row
// first, the order OpenGL uploads them, so texture coordinate v = 0 is the image's bottom edge.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

/// Largest width or height we accept; bigger images are refused before they are decoded.
constexpr int kMaxImageSize = 4096;

/// RGBA8 pixels, bottom row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  ///< width * height * 4 bytes
};

/// Decodes PNG/JPG bytes (e.g. a downloaded picture). Returns "" or the reason it failed.
std::string DecodeImage(const uint8_t* data, size_t size, Image& out);
/// Reads and decodes an image file; the error names the file.
std::string LoadImageFile(const std::string& path, Image& out);
/// Writes RGBA8 pixels stored bottom row first as a PNG. Returns "" or the reason it failed.
std::string WritePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp);
/// The next mipmap level of `src`: half its size (at least 1), each pixel the rounded mean of the
/// 2 x 2 it covers (an odd last row or column is left out, as the level sizes round down).
void HalveImage(const Image& src, Image& out);

}  // namespace engine::render
