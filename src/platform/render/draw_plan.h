#pragma once
// Decides what a camera draws and in which order, without touching the GPU: culls draws against
// the view frustum and the camera's layers, sorts opaque draws by material then mesh so runs of
// equal pairs become one instanced call, and sorts transparent draws back to front.
#include <cstdint>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/matrices.h"
#include "platform/render/mesh_data.h"

namespace engine::render {

/// What the planner needs to know about the resources a draw names.
class DrawResources {
 public:
  virtual ~DrawResources() = default;
  /// False when the mesh or material handle is stale or empty (the draw is skipped).
  virtual bool Describe(MeshId mesh, MaterialId material, bool& transparent,
                        Bounds& bounds) const = 0;
};

/// A run of instances of one mesh with one material.
struct DrawBatch {
  MeshId mesh;
  MaterialId material;
  uint32_t firstInstance = 0;  ///< into DrawPlan::order
  uint32_t instanceCount = 0;
};

/// The result for one camera (or the shadow pass). Reused between frames.
struct DrawPlan {
  std::vector<uint32_t> order;  ///< indices into SceneDrawList::draws, in drawing order
  std::vector<DrawBatch> opaque;
  std::vector<DrawBatch> transparent;
  uint32_t culled = 0;

  // Scratch kept between calls.
  struct Keyed {
    uint64_t key;
    uint32_t draw;
  };
  std::vector<Keyed> opaqueKeys, transparentKeys;
};

/// Plans `draws` for a camera whose world-to-clip matrix is `viewProjection`; transparent draws
/// sort by distance from `eye` along `forward`.
void PlanCamera(const std::vector<MeshDraw>& draws, const DrawResources& resources,
                const Mat4& viewProjection, Vec3 eye, Vec3 forward, uint32_t cullingMask,
                DrawPlan& out);

/// Which shadow casters a pass takes: the still ones go into a cached map, the moving ones are
/// drawn over it each frame.
enum class Casters { All, Still, Moving };

/// Plans the shadow casters seen by the light's `viewProjection`: opaque draws with
/// castShadows, batched by mesh (material does not matter for depth).
void PlanShadowCasters(const std::vector<MeshDraw>& draws, const DrawResources& resources,
                       const Mat4& viewProjection, DrawPlan& out, Casters which = Casters::All);

/// World-space bounding sphere of `bounds` under `model`.
void WorldSphere(const Bounds& bounds, const Mat4& model, Vec3& center, float& radius);

}  // namespace engine::render
