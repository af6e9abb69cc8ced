#pragma once
// Draws a mesh with a material at its object's transform. A disabled renderer (or one on an
// inactive object) draws nothing: the blink and hide effects of the game switch `enabled`.
#include <cstddef>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/scene/material_asset.h"
#include "platform/render/scene/mesh_asset.h"

namespace engine {

class MeshRenderer : public Behaviour {
  VH_COMPONENT(MeshRenderer)
 public:
  /// A primitive or a model; none draws nothing.
  std::shared_ptr<Mesh> mesh;
  /// None draws in plain white.
  std::shared_ptr<Material> material;
  bool castShadows = true;
  bool receiveShadows = true;

  void OnEnable() override;
  void OnDisable() override;

  /// Place in the render scene's list while enabled (kept by RenderScene).
  size_t sceneIndex = static_cast<size_t>(-1);
  /// Where the last frame drew it and for how many frames it has stood there (kept by the
  /// scene draw builder: still meshes go into the cached shadow map).
  mutable Mat4 lastWorld;
  mutable uint32_t stillFrames = 0;
};

}  // namespace engine
