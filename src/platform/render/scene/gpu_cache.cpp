/*
 * Keeps one renderer resource per asset, found by the asset's address, and hands out its id. A
 * lookup stamps its entry with the frame counter that BeginFrame advances, and Evict reads those
 * stamps to decide what to free. MaterialFor goes through Convert to TextureFor, so drawing with a
 * material also keeps its textures in use. BeginFrame has to run before a frame's lookups: while
 * the counter stands still, a material already used is not compared again and nothing ages.
 */
#include "platform/render/scene/gpu_cache.h"

#include "platform/render/primitives.h"
#include "platform/render/scene/material_asset.h"
#include "platform/render/scene/mesh_asset.h"
#include "platform/render/scene/sprite_renderer.h"
#include "platform/ui/sprite.h"

namespace engine {

namespace {
// A field left out here could change in place without being sent to the renderer again. The
// comparison is exact, with no tolerance.
bool SameMaterial(const render::Material& a, const render::Material& b) {
  return a.baseColor == b.baseColor && a.texture == b.texture && a.textureScale == b.textureScale &&
         a.textureOffset == b.textureOffset && a.emissive == b.emissive &&
         a.emissiveTexture == b.emissiveTexture && a.smoothness == b.smoothness &&
         a.reflectivity == b.reflectivity && a.transparent == b.transparent && a.unlit == b.unlit &&
         a.doubleSided == b.doubleSided;
}
}  // namespace

GpuCache::GpuCache(render::Renderer& renderer, LogFn log)
    : renderer_(renderer), log_(std::move(log)) {
  quad_ = renderer_.CreateMesh(render::MakeQuad());
  defaultMaterial_ = renderer_.CreateMaterial(render::Material{});
}

GpuCache::~GpuCache() {
  // Materials hold texture ids, so they go before the textures. The renderer is held by reference
  // and must still be alive here.
  for (auto& [k, e] : meshes_) renderer_.DestroyMesh(e.id);
  for (auto& [k, e] : materials_) renderer_.DestroyMaterial(e.id);
  for (auto& [k, e] : sprites_) renderer_.DestroyMaterial(e.id);
  for (auto& [k, e] : textures_) renderer_.DestroyTexture(e.id);
  for (auto& [k, e] : clampedTextures_) renderer_.DestroyTexture(e.id);
  renderer_.DestroyMesh(quad_);
  renderer_.DestroyMaterial(defaultMaterial_);
}

void GpuCache::BeginFrame() {
  ++frame_;
  // A sweep walks all the maps, so it runs on one frame in 300. An entry last used in frame 1 is
  // 599 frames old at frame 600 and stays; at frame 900 it is 899 old and goes.
  if (frame_ % 300 == 0) Evict();
}

// Meshes and materials also go when a sweep finds their asset freed, however recent. Sprites and
// textures hold no weak pointer, so only age removes them.
void GpuCache::Evict() {
  auto old = [this](uint64_t last) { return frame_ - last > kKeepFrames; };
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (old(it->second.lastFrame) || it->second.asset.expired()) {
      renderer_.DestroyMesh(it->second.id);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = materials_.begin(); it != materials_.end();) {
    if (old(it->second.lastFrame) || it->second.asset.expired()) {
      renderer_.DestroyMaterial(it->second.id);
      it = materials_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (old(it->second.lastFrame)) {
      renderer_.DestroyMaterial(it->second.id);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto* map : {&textures_, &clampedTextures_}) {
    for (auto it = map->begin(); it != map->end();) {
      if (old(it->second.lastFrame)) {
        renderer_.DestroyTexture(it->second.id);
        it = map->erase(it);
      } else {
        ++it;
      }
    }
  }
}

render::MeshId GpuCache::MeshFor(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh) return {};
  auto [it, fresh] = meshes_.try_emplace(mesh.get());
  MeshEntry& e = it->second;
  // A known address whose weak pointer no longer locks to this mesh means the old one was freed
  // and a new one took its place. A live mesh is not compared further, so edits to its data are
  // not uploaded.
  if (!fresh && e.asset.lock() != mesh) {
    renderer_.DestroyMesh(e.id);
    fresh = true;
  }
  if (fresh) {
    e.asset = mesh;
    e.id = renderer_.CreateMesh(mesh->data);
  }
  e.lastFrame = frame_;
  return e.id;
}

render::Material GpuCache::Convert(const Material& m) {
  render::Material r;
  r.baseColor = m.color;
  if (m.mainTexture) r.texture = TextureFor(*m.mainTexture);
  r.textureScale = m.textureScale;
  r.textureOffset = m.textureOffset;
  r.emissive = m.emissionColor;
  if (m.emissionMap) r.emissiveTexture = TextureFor(*m.emissionMap);
  r.smoothness = Clamp01(m.smoothness);
  r.reflectivity = Clamp01(m.reflectivity);
  r.transparent = m.transparent;
  r.unlit = m.unlit;
  r.doubleSided = m.doubleSided;
  return r;
}

render::MaterialId GpuCache::MaterialFor(const std::shared_ptr<Material>& material) {
  if (!material) return defaultMaterial_;
  auto [it, fresh] = materials_.try_emplace(material.get());
  MaterialEntry& e = it->second;
  if (!fresh && e.asset.lock() != material) {
    renderer_.DestroyMaterial(e.id);
    fresh = true;
  }
  if (fresh) {
    e.asset = material;
    e.uploaded = Convert(*material);
    e.id = renderer_.CreateMaterial(e.uploaded);
  } else if (e.lastFrame != frame_) {
    // Many renderers share a material: compare it once a frame.
    render::Material now = Convert(*material);
    // Convert runs TextureFor first, so changed pixels are uploaded even when the material itself
    // compares equal.
    if (!SameMaterial(now, e.uploaded)) {
      e.uploaded = now;
      renderer_.UpdateMaterial(e.id, now);
    }
  }
  e.lastFrame = frame_;
  return e.id;
}

render::MaterialId GpuCache::SpriteMaterialFor(const SpriteRenderer& s) {
  render::Material m;
  m.baseColor = s.color;
  m.unlit = true;
  m.transparent = true;
  m.doubleSided = true;
  if (s.sprite && s.sprite->texture) {
    m.texture = TextureFor(*s.sprite->texture, false);
    UiRect uv = s.sprite->uv();
    m.textureScale = {uv.width, uv.height};
    m.textureOffset = {uv.x, uv.y};
  }
  // Keyed by the sprite renderer, so two renderers of one picture can differ in colour. A reused
  // address needs no check: the values are compared on every call, and a newcomer's simply replace
  // the old ones.
  auto [it, fresh] = sprites_.try_emplace(&s);
  SpriteEntry& e = it->second;
  if (fresh) {
    e.uploaded = m;
    e.id = renderer_.CreateMaterial(m);
  } else if (!SameMaterial(m, e.uploaded)) {
    e.uploaded = m;
    renderer_.UpdateMaterial(e.id, m);
  }
  e.lastFrame = frame_;
  return e.id;
}

void GpuCache::Upload(TextureEntry& e, const Texture2D& t, bool repeat) {
  render::TextureOptions options;
  options.repeat = repeat;
  renderer_.DestroyTexture(e.id);
  e.id = {};
  // What was seen is recorded before the upload is tried, so a broken texture is logged once and
  // not tried again until one of these values changes.
  e.version = t.version;
  e.width = t.width;
  e.height = t.height;
  e.pixels = t.rgba.data();
  e.file = t.file;
  e.failed = false;
  std::string error;
  if (!t.rgba.empty()) {
    // Four bytes per pixel: 4x4 needs 64. Widening before the multiplication keeps large sizes
    // from overflowing int.
    if (t.width <= 0 || t.height <= 0 ||
        t.rgba.size() < static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4) {
      error = "texture '" + t.path + "': its pixels do not fill " + std::to_string(t.width) + "x" +
              std::to_string(t.height);
    } else {
      render::Image img;
      img.width = t.width;
      img.height = t.height;
      img.rgba = t.rgba;
      e.id = renderer_.CreateTexture(img, options);
    }
  } else if (!t.file.empty()) {
    e.id = renderer_.LoadTexture(t.file, error, options);
  } else {
    error = "texture '" + t.path + "' has no pixels";
  }
  if (e.id.IsEmpty() || !error.empty()) {
    e.failed = e.id.IsEmpty();  // a file that does not decode still has its placeholder
    if (log_ && !error.empty()) log_(error);
  }
}

render::TextureId GpuCache::TextureFor(const Texture2D& t, bool repeat) {
  auto& map = repeat ? textures_ : clampedTextures_;
  auto [it, fresh] = map.try_emplace(&t);
  TextureEntry& e = it->second;
  // Only the buffer's address is compared, not its contents: whoever edits pixels in place has to
  // change `version`.
  bool changed = e.version != t.version || e.width != t.width || e.height != t.height ||
                 e.pixels != static_cast<const void*>(t.rgba.data()) || e.file != t.file;
  if (fresh || changed) Upload(e, t, repeat);
  e.lastFrame = frame_;
  return e.id;
}

}  // namespace engine
