#include "platform/ui/ui_texture_cache.h"

#include "platform/engine/log.h"

namespace engine {

namespace {
render::TextureOptions UiOptions() {
  render::TextureOptions o;
  o.repeat = false;  // clamped, so a sprite's edge does not bleed in from the opposite side
  return o;
}
}  // namespace

UiTextureCache::~UiTextureCache() {
  for (auto& [key, e] : entries_) renderer_.DestroyTexture(e.id);
}

render::TextureId UiTextureCache::Upload(const Texture2D& t) {
  if (!t.rgba.empty()) {
    if (t.width <= 0 || t.height <= 0 ||
        t.rgba.size() != static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4) {
      Debug::LogError("UI texture " + t.path + ": pixels do not match its size");
      return {};
    }
    render::Image img;
    img.width = t.width;
    img.height = t.height;
    img.rgba = t.rgba;
    return renderer_.CreateTexture(img, UiOptions());
  }
  std::string error;
  render::TextureId id = renderer_.LoadTexture(t.file, error, UiOptions());
  if (!error.empty()) Debug::LogError("UI texture: " + error + "; drawn as a placeholder");
  return id;
}

render::TextureId UiTextureCache::Get(const Texture2D& t) {
  auto it = entries_.find(&t);
  if (it != entries_.end()) {
    Entry& e = it->second;
    // The same address may now hold another texture, the old one having been freed.
    bool reused = e.owner.expired() && !t.weak_from_this().expired();
    if (!reused && e.version == t.version) return e.id;
    renderer_.DestroyTexture(e.id);
    entries_.erase(it);
  }
  Entry e;
  e.owner = t.weak_from_this();
  e.version = t.version;
  e.id = Upload(t);  // an empty id is kept too: a broken file is not read again every frame
  entries_.emplace(&t, e);
  return e.id;
}

void UiTextureCache::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      renderer_.DestroyTexture(it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
