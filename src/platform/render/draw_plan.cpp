/*
 * Turns a flat list of mesh draws into sorted, instanced batches for a camera or a shadow pass.
 * Both planners clear the reused plan, filter the draws, cull by bounding sphere, give each
 * survivor a 64-bit key, sort, and let Build fold equal neighbours together. Draws are never
 * moved: keys and `order` hold indices into the caller's list, so a plan fits only the list it was
 * made from.
 */
#include "platform/render/draw_plan.h"

#include <algorithm>
#include <cstring>

namespace engine::render {
namespace {

// Order-preserving map of a float onto unsigned integers, for sort keys.
uint32_t FloatKey(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  // Negative floats grow in magnitude as their bits grow, so they are inverted; the others get the
  // top bit to land above them. -2 becomes 0x3FFFFFFF, -1 becomes 0x40800000 and 1 becomes
  // 0xBF800000.
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

void Build(const std::vector<MeshDraw>& draws, const std::vector<DrawPlan::Keyed>& keys,
           bool byMeshOnly, std::vector<uint32_t>& order, std::vector<DrawBatch>& batches) {
  for (const DrawPlan::Keyed& k : keys) {
    const MeshDraw& d = draws[k.draw];
    if (!batches.empty()) {
      DrawBatch& b = batches.back();
      // Compares whole handles, not keys, so draws whose shortened keys collide still stay in
      // separate batches.
      if (b.mesh == d.mesh && (byMeshOnly || b.material == d.material)) {
        order.push_back(k.draw);
        ++b.instanceCount;
        continue;
      }
    }
    // `order` may already hold the opaque draws: after five of them the first transparent batch
    // starts at 5. Must run before the push below, or the start would be one too high.
    batches.push_back({d.mesh, d.material, static_cast<uint32_t>(order.size()), 1});
    order.push_back(k.draw);
  }
}

void Reset(DrawPlan& out) {
  out.order.clear();
  out.opaque.clear();
  out.transparent.clear();
  out.opaqueKeys.clear();
  out.transparentKeys.clear();
  out.culled = 0;
}

}  // namespace

void WorldSphere(const Bounds& b, const Mat4& model, Vec3& center, float& radius) {
  center = TransformPoint(model, b.Center());
  // The largest axis scale keeps the sphere big enough under uneven scaling: extents of 0.5 each
  // scaled by (4, 1, 4) give about 0.87 * 4 = 3.46.
  radius = b.Extents().Length() * MaxAxisScale(model);
}

void PlanCamera(const std::vector<MeshDraw>& draws, const DrawResources& resources,
                const Mat4& viewProjection, Vec3 eye, Vec3 forward, uint32_t cullingMask,
                DrawPlan& out) {
  Reset(out);
  const Frustum frustum = FrustumFromMatrix(viewProjection);
  for (uint32_t i = 0; i < draws.size(); ++i) {
    const MeshDraw& d = draws[i];
    // The range test comes first because shifting a 32-bit value by 32 or more is undefined.
    if (d.layer > 31 || !(cullingMask & (1u << d.layer))) continue;
    bool transparent = false;
    Bounds bounds;
    if (!resources.Describe(d.mesh, d.material, transparent, bounds)) continue;
    Vec3 center;
    float radius;
    WorldSphere(bounds, d.model, center, radius);
    if (!SphereInFrustum(frustum, center, radius)) {
      ++out.culled;
      continue;
    }
    if (transparent) {
      // Farthest first; equal depths keep submission order.
      float depth = Dot(center - eye, forward);
      // Inverting the depth key makes an ascending sort run far to near: depth 10 gives
      // 0x3EDFFFFF, ahead of 0x3FFFFFFF for depth 2.
      uint64_t key = (static_cast<uint64_t>(~FloatKey(depth)) << 32) | i;
      out.transparentKeys.push_back({key, i});
    } else {
      // Material sits in the high half and mesh in the low. Material index 3 and mesh index 2,
      // both generation 1, give 0x0000300100002001.
      uint64_t key = (static_cast<uint64_t>(d.material.index) << 44) |
                     (static_cast<uint64_t>(d.material.generation & 0xFFF) << 32) |
                     (static_cast<uint64_t>(d.mesh.index & 0xFFFFF) << 12) |
                     (d.mesh.generation & 0xFFF);
      out.opaqueKeys.push_back({key, i});
    }
  }
  auto less = [](const DrawPlan::Keyed& a, const DrawPlan::Keyed& b) {
    // std::sort is not stable, so the draw index settles ties and keeps the order repeatable.
    return a.key != b.key ? a.key < b.key : a.draw < b.draw;
  };
  std::sort(out.opaqueKeys.begin(), out.opaqueKeys.end(), less);
  std::sort(out.transparentKeys.begin(), out.transparentKeys.end(), less);
  Build(draws, out.opaqueKeys, false, out.order, out.opaque);
  // Transparent runs only merge while neighbours in depth order share mesh and material, so
  // merging never reorders blending.
  Build(draws, out.transparentKeys, false, out.order, out.transparent);
}

void PlanShadowCasters(const std::vector<MeshDraw>& draws, const DrawResources& resources,
                       const Mat4& viewProjection, DrawPlan& out, Casters which) {
  Reset(out);
  const Frustum frustum = FrustumFromMatrix(viewProjection);
  for (uint32_t i = 0; i < draws.size(); ++i) {
    const MeshDraw& d = draws[i];
    if (!d.castShadows) continue;
    if ((which == Casters::Still && d.moving) || (which == Casters::Moving && !d.moving)) continue;
    bool transparent = false;
    Bounds bounds;
    if (!resources.Describe(d.mesh, d.material, transparent, bounds) || transparent) continue;
    Vec3 center;
    float radius;
    WorldSphere(bounds, d.model, center, radius);
    if (!SphereInFrustum(frustum, center, radius)) {
      ++out.culled;
      continue;
    }
    // Leaves the material out, so draws of one mesh end up adjacent whatever their surface and
    // Build can merge them by mesh alone.
    uint64_t key = (static_cast<uint64_t>(d.mesh.index) << 32) | d.mesh.generation;
    out.opaqueKeys.push_back({key, i});
  }
  std::sort(out.opaqueKeys.begin(), out.opaqueKeys.end(),
            [](const DrawPlan::Keyed& a, const DrawPlan::Keyed& b) {
              return a.key != b.key ? a.key < b.key : a.draw < b.draw;
            });
  Build(draws, out.opaqueKeys, true, out.order, out.opaque);
}

}  // namespace engine::render
