/*
 * Turns a picture's bytes, PNG or JPG, into a texture the UI can hold.
 */
#include "progress/downloaded_texture.h"

#include <cstdint>

#include "platform/render/image.h"
#include "platform/ui/sprite.h"

namespace game {

std::shared_ptr<engine::Texture2D> DecodeDownloadedTexture(const std::string& bytes,
                                                           std::string* error) {
  engine::render::Image image;
  // Success is an empty text, not a flag. On failure the half-filled image is dropped and the
  // caller may pass null for error.
  std::string err = engine::render::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                bytes.size(), image);
  if (!err.empty()) {
    if (error) *error = std::move(err);
    return nullptr;
  }
  auto texture = std::make_shared<engine::Texture2D>();
  texture->width = image.width;
  texture->height = image.height;
  texture->rgba = std::move(image.rgba);
  texture->version = 1;
  return texture;
}

}  // namespace game
