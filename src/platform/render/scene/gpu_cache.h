#pragma once
// The renderer's copies of the engine's assets: meshes, materials and textures are uploaded the
// first time a frame draws them and reused after. A material is compared with its uploaded copy
// once a frame, so an asset changed in place (a colour, a texture swapped) shows at once. Entries
// no frame used for a while are dropped with their GPU resources, and an asset freed and another
// made at its address is told apart, so nothing stale is drawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/renderer.h"
#include "platform/render/scene/scene_draw_builder.h"

namespace engine {

class Texture2D;

class GpuCache : public SceneResources {
 public:
  using LogFn = std::function<void(const std::string& error)>;
  /// `log` gets one line per texture that cannot be read.
  GpuCache(render::Renderer& renderer, LogFn log);
  ~GpuCache() override;
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  render::MeshId MeshFor(const std::shared_ptr<Mesh>& mesh) override;
  render::MaterialId MaterialFor(const std::shared_ptr<Material>& material) override;
  render::MaterialId SpriteMaterialFor(const SpriteRenderer& sprite) override;
  render::MeshId QuadMesh() override { return quad_; }
  /// A texture asset; empty when its pixels cannot be read. Materials tile theirs (`repeat`);
  /// UI pictures clamp at the edges so a bilinear border does not pick up the opposite edge.
  render::TextureId TextureFor(const Texture2D& texture, bool repeat = true);

  /// Starts a frame; every so often frees what recent frames have not used.
  void BeginFrame();

  size_t meshCount() const { return meshes_.size(); }
  size_t materialCount() const { return materials_.size() + sprites_.size(); }
  size_t textureCount() const { return textures_.size() + clampedTextures_.size(); }

  /// Frames an unused entry is kept.
  static constexpr uint64_t kKeepFrames = 600;

 private:
  struct MeshEntry {
    std::weak_ptr<Mesh> asset;
    render::MeshId id;
    uint64_t lastFrame = 0;
  };
  struct MaterialEntry {
    std::weak_ptr<Material> asset;
    render::MaterialId id;
    render::Material uploaded;
    uint64_t lastFrame = 0;
  };
  struct SpriteEntry {
    render::MaterialId id;
    render::Material uploaded;
    uint64_t lastFrame = 0;
  };
  struct TextureEntry {
    render::TextureId id;
    // What the texture looked like when uploaded: a new asset at a freed one's address differs.
    uint32_t version = 0;
    int width = 0, height = 0;
    const void* pixels = nullptr;
    std::string file;
    bool failed = false;
    uint64_t lastFrame = 0;
  };

  render::Material Convert(const Material& m);
  void Upload(TextureEntry& e, const Texture2D& t, bool repeat);
  void Evict();

  render::Renderer& renderer_;
  LogFn log_;
  uint64_t frame_ = 0;
  render::MeshId quad_;
  render::MaterialId defaultMaterial_;
  std::unordered_map<const Mesh*, MeshEntry> meshes_;
  std::unordered_map<const Material*, MaterialEntry> materials_;
  std::unordered_map<const SpriteRenderer*, SpriteEntry> sprites_;
  std::unordered_map<const Texture2D*, TextureEntry> textures_;
  std::unordered_map<const Texture2D*, TextureEntry> clampedTextures_;
};

}  // namespace engine
