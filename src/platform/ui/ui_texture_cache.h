#pragma once
// The renderer's textures for the UI's textures: a picture file is uploaded the first time a
// widget draws it, pixels made at run time again whenever their version changes. A file that
// cannot be read is said once in the log and then draws as the widget's plain colour.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/renderer.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_overlay.h"

namespace engine {

class UiTextureCache {
 public:
  explicit UiTextureCache(render::Renderer& renderer) : renderer_(renderer) {}
  ~UiTextureCache();
  UiTextureCache(const UiTextureCache&) = delete;
  UiTextureCache& operator=(const UiTextureCache&) = delete;

  /// The uploaded texture of `texture`; empty when it cannot be read.
  render::TextureId Get(const Texture2D& texture);
  /// For UiOverlayBuilder.
  UiTextureLookup Lookup() {
    return [this](const Texture2D& t) { return Get(t); };
  }
  /// Frees the uploads of textures nobody holds any more (call now and then, e.g. per scene).
  void Prune();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Texture2D> owner;
    render::TextureId id;
    uint32_t version = 0;
  };
  render::TextureId Upload(const Texture2D& texture);

  render::Renderer& renderer_;
  std::unordered_map<const Texture2D*, Entry> entries_;
};

}  // namespace engine
