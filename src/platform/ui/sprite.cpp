#include "platform/ui/sprite.h"

#include <stb/stb_image.h>

#include <filesystem>

#include "platform/engine/parsed_file.h"

namespace engine {

UiRect Sprite::uv() const {
  if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

namespace {

/// Reads the border of `sprite` from `file`; returns an error text, empty on success.
std::string ReadSpriteMeta(const std::string& file, Sprite& sprite) {
  std::string text, error;
  nlohmann::json j;
  if (!ReadTextFile(file, text, &error)) return error;
  if (!ParseJsonText(text, file, j, &error)) return error;
  if (!j.is_object()) return file + ": expected an object";
  for (auto& [key, value] : j.items()) {
    if (key != "border") return file + ": unknown key '" + key + "'";
    if (!value.is_array() || value.size() != 4)
      return file + ": border: expected [left, bottom, right, top]";
    float b[4];
    for (size_t i = 0; i < 4; ++i) {
      if (!value[i].is_number() || value[i].get<float>() < 0)
        return file + ": border: expected four numbers of at least 0";
      b[i] = value[i].get<float>();
    }
    if (b[0] + b[2] > sprite.rect.width || b[1] + b[3] > sprite.rect.height)
      return file + ": border: wider than the picture";
    sprite.border = {b[0], b[1], b[2], b[3]};
  }
  return "";
}

}  // namespace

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
  std::error_code ec;
  std::string meta = std::filesystem::path(file).replace_extension(".sprite.json").string();
  if (std::filesystem::is_regular_file(meta, ec)) {
    if (std::string e = ReadSpriteMeta(meta, *sprite); !e.empty()) {
      if (error) *error = e;
      return nullptr;
    }
  }
  return sprite;
}

}  // namespace engine
