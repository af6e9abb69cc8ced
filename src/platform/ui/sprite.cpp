#include "platform/ui/sprite.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>

#include "platform/engine/file_read.h"
#include "platform/engine/log.h"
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

// A PNG is chunks (length, type, data, checksum) up to IEND. Walking them costs nothing next to
// decoding and finds a file cut short before anything is drawn from it.
std::string PngCutShort(const std::vector<uint8_t>& bytes) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return "";
  size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const size_t length = static_cast<size_t>(bytes[at]) << 24 |
                          static_cast<size_t>(bytes[at + 1]) << 16 |
                          static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    if (length > bytes.size() - at - 12) return "a chunk runs past the end of the file";
    if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                   bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), "IEND"))
      return "";
    at += 12 + length;
  }
  return "the file ends before its IEND chunk";
}

// The picture a file that cannot be read turns into: a magenta and black checkerboard that no
// one mistakes for the real thing.
std::shared_ptr<Sprite> PlaceholderSprite(const std::string& file) {
  auto tex = std::make_shared<Texture2D>();
  tex->width = tex->height = 8;
  tex->rgba.resize(8 * 8 * 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t* p = tex->rgba.data() + (y * 8 + x) * 4;
      const bool magenta = ((x / 2) + (y / 2)) % 2 == 0;
      p[0] = p[2] = magenta ? 255 : 0;
      p[1] = 0;
      p[3] = 255;
    }
  tex->path = file;
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::move(tex);
  sprite->rect = {0, 0, 8, 8};
  return sprite;
}

}  // namespace

std::shared_ptr<Sprite> LoadSpriteFile(const std::string& file, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  int w = 0, h = 0, channels = 0;
  if (FileReadResult read = ReadRegularFile(file, bytes); !read) {
    why = read.error;
  } else if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h,
                                    &channels) ||
             w <= 0 || h <= 0) {
    why = file + ": not a readable picture (" +
          std::string(stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
  } else if (std::string cut = PngCutShort(bytes); !cut.empty()) {
    why = file + ": not a whole PNG (" + cut + ")";
  }
  if (!why.empty()) {
    // The screen that uses the picture still builds; the line says which picture is broken.
    Debug::LogError(why + "; drawn as a placeholder");
    return PlaceholderSprite(file);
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
