#include "platform/render/draw_plan.h"

#include <gtest/gtest.h>

#include <map>

namespace engine::render {
namespace {

// Materials with an odd index are transparent; mesh index 9 is stale.
class FakeResources : public DrawResources {
 public:
  bool Describe(MeshId mesh, MaterialId material, bool& transparent,
                Bounds& bounds) const override {
    if (mesh.IsEmpty() || material.IsEmpty() || mesh.index == 9) return false;
    transparent = material.index % 2 == 1;
    bounds = {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    return true;
  }
};

MeshDraw At(uint32_t mesh, uint32_t material, Vec3 pos, uint32_t layer = 0) {
  MeshDraw d;
  d.mesh = {mesh, 1};
  d.material = {material, 1};
  d.model = ComposeTrs(pos, Quat::Identity(), Vec3::One());
  d.layer = layer;
  return d;
}

struct Camera {
  Mat4 viewProj;
  Vec3 eye{0, 0, -10};
  Vec3 forward{0, 0, 1};
  Camera() {
    viewProj =
        Multiply(PerspectiveMatrix(60, 16.0f / 9, 0.3f, 100), ViewMatrix(eye, Quat::Identity()));
  }
};

TEST(DrawPlan, OpaqueDrawsBatchByMaterialThenMesh) {
  std::vector<MeshDraw> draws = {At(1, 2, {0, 0, 0}), At(2, 2, {1, 0, 0}),  At(1, 4, {2, 0, 0}),
                                 At(1, 2, {3, 0, 0}), At(2, 2, {-1, 0, 0}), At(1, 2, {-2, 0, 0})};
  Camera cam;
  DrawPlan plan;
  PlanCamera(draws, FakeResources(), cam.viewProj, cam.eye, cam.forward, ~0u, plan);
  ASSERT_EQ(plan.opaque.size(), 3u);
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> counts;
  uint32_t next = 0;
  for (const DrawBatch& b : plan.opaque) {
    EXPECT_EQ(b.firstInstance, next);
    next += b.instanceCount;
    EXPECT_EQ(counts.count({b.material.index, b.mesh.index}), 0u) << "pair split in two batches";
    counts[{b.material.index, b.mesh.index}] = b.instanceCount;
    for (uint32_t k = b.firstInstance; k < b.firstInstance + b.instanceCount; ++k) {
      EXPECT_EQ(draws[plan.order[k]].mesh, b.mesh);
      EXPECT_EQ(draws[plan.order[k]].material, b.material);
    }
  }
  EXPECT_EQ(counts[std::make_pair(2u, 1u)], 3u);
  EXPECT_EQ(counts[std::make_pair(2u, 2u)], 2u);
  EXPECT_EQ(counts[std::make_pair(4u, 1u)], 1u);
  EXPECT_TRUE(plan.transparent.empty());
}

TEST(DrawPlan, TransparentDrawsGoBackToFrontAfterOpaque) {
  std::vector<MeshDraw> draws = {At(1, 3, {0, 0, 5}), At(1, 3, {0, 0, 20}), At(1, 2, {0, 0, 0}),
                                 At(1, 5, {0, 0, 10}), At(1, 3, {0, 0, 30})};
  Camera cam;
  DrawPlan plan;
  PlanCamera(draws, FakeResources(), cam.viewProj, cam.eye, cam.forward, ~0u, plan);
  ASSERT_EQ(plan.opaque.size(), 1u);
  std::vector<uint32_t> transparentOrder(plan.order.begin() + 1, plan.order.end());
  EXPECT_EQ(transparentOrder, (std::vector<uint32_t>{4, 1, 3, 0}));
  // 30 and 20 share mesh and material and are neighbours in depth: one batch; the 10 between
  // 20 and 5 keeps those two apart.
  ASSERT_EQ(plan.transparent.size(), 3u);
  EXPECT_EQ(plan.transparent[0].instanceCount, 2u);
}

TEST(DrawPlan, CullsOutsideTheFrustumOtherLayersAndStaleHandles) {
  std::vector<MeshDraw> draws = {
      At(1, 2, {0, 0, 0}),      // visible
      At(1, 2, {0, 0, -20}),    // behind the camera
      At(1, 2, {500, 0, 0}),    // far to the side
      At(1, 2, {0, 0, 200}),    // beyond the far plane
      At(1, 2, {0, 0, 0}, 5),   // layer the camera does not show
      At(9, 2, {0, 0, 0}),      // destroyed mesh
      At(1, 2, {0, 0, 0}, 40),  // layer out of range
  };
  Camera cam;
  DrawPlan plan;
  PlanCamera(draws, FakeResources(), cam.viewProj, cam.eye, cam.forward, ~(1u << 5), plan);
  EXPECT_EQ(plan.order, std::vector<uint32_t>{0});
  EXPECT_EQ(plan.culled, 3u);
  // A box half inside the side plane is kept.
  draws = {At(1, 2, {9.6f, 0, 0})};
  PlanCamera(draws, FakeResources(), cam.viewProj, cam.eye, cam.forward, ~0u, plan);
  EXPECT_EQ(plan.order.size(), 1u);
}

TEST(DrawPlan, ShadowCastersBatchByMeshAndSkipTransparentAndNonCasters) {
  std::vector<MeshDraw> draws = {At(1, 2, {0, 0, 0}), At(1, 4, {1, 0, 0}), At(1, 3, {2, 0, 0}),
                                 At(2, 2, {3, 0, 0}), At(1, 2, {4, 0, 0})};
  draws[4].castShadows = false;
  Mat4 lightVp = Multiply(OrthographicMatrix(-20, 20, -20, 20, -50, 50),
                          ViewMatrix({0, 10, 0}, Quat::AngleAxis(90, Vec3::Right())));
  DrawPlan plan;
  PlanShadowCasters(draws, FakeResources(), lightVp, plan);
  ASSERT_EQ(plan.opaque.size(), 2u);
  EXPECT_EQ(plan.opaque[0].instanceCount, 2u);  // mesh 1 under materials 2 and 4
  EXPECT_EQ(plan.opaque[1].instanceCount, 1u);
  EXPECT_EQ(plan.order.size(), 3u);
}

TEST(Matrices, PerspectiveAndViewFollowOurLeftHandedWorld) {
  Mat4 proj = PerspectiveMatrix(90, 1, 1, 10);
  Vec4f nearPt = TransformPoint4(proj, {0, 0, 1});
  Vec4f farPt = TransformPoint4(proj, {0, 0, 10});
  EXPECT_NEAR(nearPt.z / nearPt.w, -1, 1e-5f);
  EXPECT_NEAR(farPt.z / farPt.w, 1, 1e-5f);
  // A camera turned 90 degrees about y looks along world +x; a point there is ahead of it.
  Mat4 view = ViewMatrix({0, 0, 0}, Quat::AngleAxis(90, Vec3::Up()));
  Vec3 ahead = TransformPoint(view, {5, 0, 0});
  EXPECT_NEAR(ahead.z, 5, 1e-4f);
  EXPECT_NEAR(ahead.x, 0, 1e-4f);
  // Normals under non-uniform scale stay perpendicular to the surface.
  Mat4 squash = ComposeTrs({}, Quat::AngleAxis(30, Vec3::Forward()), {4, 1, 1});
  float n[9];
  NormalMatrix(squash, n);
  Vec3 tangent = TransformPoint(squash, {1, -1, 0}) - TransformPoint(squash, {0, 0, 0});
  Vec3 normal{n[0] + n[3], n[1] + n[4], n[2] + n[5]};  // N * (1, 1, 0)
  EXPECT_NEAR(Dot(tangent, normal), 0, 1e-4f);
}

TEST(Matrices, CameraClipSpaceMatchesTheEngines) {
  // The engine maps world points to the screen with its own Mat4 (e.g. for markers that follow
  // objects); what we draw must land on the same pixels.
  Vec3 eye{3, 4, -7};
  Quat rot = Quat::Euler(20, -35, 5);
  Mat4 ours = Multiply(PerspectiveMatrix(55, 1.6f, 0.3f, 500), ViewMatrix(eye, rot));
  Mat4 engines = Mat4::Perspective(55, 1.6f, 0.3f, 500) * Mat4::View(eye, rot);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(ours.m[i], engines.m[i], 1e-4f) << i;
  Mat4 trs = ComposeTrs({1, 2, 3}, rot, {2, 1, 0.5f});
  Mat4 etrs = Mat4::TRS({1, 2, 3}, rot, {2, 1, 0.5f});
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(trs.m[i], etrs.m[i], 1e-5f) << i;
}

}  // namespace
}  // namespace engine::render
