#include "platform/ui/sprite.h"

#include <stb/stb_image.h>

namespace engine {

UiRect Sprite::uv() const {
  if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

std::shared_ptr<Sprite> LoadSpriteFile(const std::string& file, std::string* error) {
  int w = 0, h = 0, channels = 0;
  if (!stbi_info(file.c_str(), &w, &h, &channels) || w <= 0 || h <= 0) {
    if (error)
      *error = file + ": not a readable picture (" +
               std::string(stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>();
  tex->file = file;
  tex->width = w;
  tex->height = h;
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::move(tex);
  sprite->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  return sprite;
}

}  // namespace engine
