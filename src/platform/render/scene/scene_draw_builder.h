#pragma once
// Turns the live 3D components into the renderer's SceneDrawList: one CameraView per enabled
// camera, one MeshDraw per enabled renderer with a mesh, the sun, ambient light, fog and sky.
// GPU handles come through SceneResources, so the conversion runs (and is tested) without GL.
// Steady frames allocate nothing: the list keeps its capacity.
#include <memory>

#include "platform/render/draw_list.h"

namespace engine {

class Mesh;
class Material;
class RenderScene;
class SpriteRenderer;

/// The renderer's handles for assets (uploaded on first use by the real implementation).
class SceneResources {
 public:
  virtual ~SceneResources() = default;
  /// An empty handle skips the draw.
  virtual render::MeshId MeshFor(const std::shared_ptr<Mesh>& mesh) = 0;
  /// `material` may be null: the plain white lit material.
  virtual render::MaterialId MaterialFor(const std::shared_ptr<Material>& material) = 0;
  /// The material a sprite renderer draws with (its picture and colour).
  virtual render::MaterialId SpriteMaterialFor(const SpriteRenderer& sprite) = 0;
  /// The unit quad sprites are drawn on.
  virtual render::MeshId QuadMesh() = 0;
};

struct SceneOptions {
  /// The player's setting; shadows are drawn when the light also asks for them.
  bool shadows = true;
};

/// Background of a frame without any enabled camera (menus and loading screens show it behind
/// their UI).
constexpr Color kNoCameraBackground = Color(0.10f, 0.11f, 0.13f);

/// Clears `out` and fills it from `scene`.
void BuildSceneDrawList(const RenderScene& scene, SceneResources& resources,
                        const SceneOptions& options, render::SceneDrawList& out);

}  // namespace engine
