#pragma once
// Image assets. A texture is a picture file (or pixels made at run time, e.g. a downloaded
// banner); a sprite is a rectangle of a texture with the size it shows at natively. The UI only
// needs sizes to lay out; the renderer decodes and uploads the pixels when it first draws one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/asset.h"
#include "platform/engine/math.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_types.h"

namespace engine {

class Texture2D : public Asset, public std::enable_shared_from_this<Texture2D> {
 public:
  int width = 0;
  int height = 0;
  /// The picture file on disk; empty for pixels made at run time.
  std::string file;
  /// RGBA8, bottom row first; empty when the pixels are still in `file`.
  std::vector<uint8_t> rgba;
  /// Bumped whenever `rgba` changes, so the renderer knows to upload it again.
  uint32_t version = 0;
};

class Sprite : public Asset {
 public:
  std::shared_ptr<Texture2D> texture;
  /// The area of the texture, pixels from the bottom-left.
  UiRect rect;
  float pixelsPerUnit = 100;
  /// Edges a sliced image keeps at their size, pixels of the texture (one canvas unit each).
  SliceBorder border;

  /// The size an image shows this sprite at after SetNativeSize, canvas units.
  Vec2 nativeSize() const { return rect.size(); }
  /// `rect` as a fraction of the texture, v up.
  UiRect uv() const;
};

/// Reads the size of a PNG/JPG file (the header only) and makes a sprite of the whole picture.
/// A file "<name>.sprite.json" next to "<name>.png" may give the sprite's slice border:
///   { "border": [left, bottom, right, top] }   // pixels
/// A picture that cannot be read (not a picture, cut short, not a regular file) becomes an 8x8
/// magenta and black checkerboard with one error line, so what uses it still builds and shows
/// where it is broken. Returns nullptr and sets `error` (naming the file) when the border file
/// is malformed.
std::shared_ptr<Sprite> LoadSpriteFile(const std::string& file, std::string* error);

}  // namespace engine
