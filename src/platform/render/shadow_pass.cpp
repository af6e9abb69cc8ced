// The sun's shadow map: one map holding the still world and the moving casters (the cars) drawn
// into it. It is drawn whole only when the light, its depth range or a still caster changes;
// otherwise each frame redraws just the texels that changed (where the cars were and are), and a
// step of the shadowed square shifts the kept texels and draws only the strip that came into view.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/render/matrices.h"
#include "platform/render/renderer.h"

namespace engine::render {
namespace {

uint64_t Mix(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The light's matrix narrowed to the texels of `r` (x and y only): casters outside it are
// culled, so redrawing a small part of the map touches only the meshes that reach into it.
Mat4 CroppedToTexels(const Mat4& m, int x0, int y0, int x1, int y1, int size) {
  auto ndc = [size](int t) { return 2.0f * static_cast<float>(t) / static_cast<float>(size) - 1; };
  const float ax0 = ndc(x0), ax1 = ndc(x1), ay0 = ndc(y0), ay1 = ndc(y1);
  Mat4 c = m;
  for (int col = 0; col < 4; ++col) {
    c.at(0, col) = (2 * m.at(0, col) - (ax0 + ax1) * m.at(3, col)) / (ax1 - ax0);
    c.at(1, col) = (2 * m.at(1, col) - (ay0 + ay1) * m.at(3, col)) / (ay1 - ay0);
  }
  return c;
}

}  // namespace

Renderer::TexelRect Renderer::TexelRect::Union(const TexelRect& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

Renderer::TexelRect Renderer::TexelRect::ShiftedBack(int dx, int dy, int size) const {
  auto in = [size](int v) { return std::clamp(v, 0, size); };
  return {in(x0 - dx), in(y0 - dy), in(x1 - dx), in(y1 - dy)};
}

void Renderer::DrawCasters(const DrawPlan& plan, const Mat4& lightViewProj) {
  if (plan.opaque.empty()) return;
  UploadInstances(*scene_, plan);
  gl::UseProgram(shadowProgram_);
  gl::UniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, lightViewProj.m);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::Disable(GL_BLEND);
  // Both faces write depth: thin planes (ground quads) must cast as well.
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  gl::PolygonOffset(1.5f, 2.0f);
  for (const DrawBatch& b : plan.opaque) {
    const GpuMesh* m = meshes_.Get(b.mesh);
    gl::BindVertexArray(m->vao);
    BindInstances(b.firstInstance, false);
    gl::DrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(b.instanceCount));
    ++stats_.shadowDrawCalls;
    stats_.triangles += static_cast<uint64_t>(m->indexCount / 3) * b.instanceCount;
  }
  gl::Disable(GL_POLYGON_OFFSET_FILL);
}

bool Renderer::RenderShadowMap(const SceneDrawList& scene, const CameraView& cam, float /*aspect*/,
                               Mat4& lightViewProj, float& texelWorld) {
  const DirectionalLight& light = scene.light;
  if (!light.enabled || !light.shadows || light.shadowStrength <= 0 || cam.orthographic)
    return false;
  Vec3 fwd = light.direction.Normalized();
  if (fwd.SqrLength() < 0.5f) return false;
  // A square of the ground in the light's view, ahead of the camera. Its centre moves in steps
  // of about an eighth of its size, each a whole number of texels, so a step moves the kept
  // shadows by whole texels and shadows never crawl.
  const float dist = std::max(std::min(light.shadowDistance, cam.farClip), 1.0f);
  const float radius = dist * (0.55f + 0.125f);
  texelWorld = 2.0f * radius / static_cast<float>(kShadowMapSize);
  const int stepTexels = std::max(1, static_cast<int>(std::lround(dist / 8.0f / texelWorld)));
  const float step = static_cast<float>(stepTexels) * texelWorld;
  Vec3 camFwd = cam.rotation * Vec3::Forward();
  Vec3 flat(camFwd.x, 0, camFwd.z);
  flat = flat.SqrLength() > 1e-6f ? flat.Normalized() : Vec3::Zero();
  const Vec3 center = cam.position + flat * (dist * 0.45f);
  Vec3 upRef = std::fabs(fwd.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
  Vec3 right = Cross(upRef, fwd).Normalized();
  Vec3 up = Cross(fwd, right);
  const float sx = std::floor(Dot(center, right) / step), sy = std::floor(Dot(center, up) / step);
  // The depth range stays put until the square has travelled far along the light, so a step
  // of the square leaves every kept texel's depth as it was. Casters up to 200 m towards the sun
  // still throw their shadow into the square.
  const float behind = 200.0f, depthSlack = 2 * dist, cz = Dot(center, fwd);
  if (!shadowValid_ || std::fabs(cz - depthCenter_) > depthSlack) depthCenter_ = cz;
  const float nearZ = depthCenter_ - depthSlack - radius - behind;
  const float range = 2 * (radius + depthSlack) + behind;
  // Orthographic, built from the snapped values directly so that x and y depend on the square's
  // place only and depth not at all.
  Mat4& m = lightViewProj;
  for (float& v : m.m) v = 0;
  const Vec3 rows[3] = {right / radius, up / radius, fwd * (2 / range)};
  const float offsets[3] = {-sx * step / radius, -sy * step / radius, -2 * nearZ / range - 1};
  for (int r = 0; r < 3; ++r) {
    m.at(r, 0) = rows[r].x, m.at(r, 1) = rows[r].y, m.at(r, 2) = rows[r].z;
    m.at(r, 3) = offsets[r];
  }
  m.at(3, 3) = 1;

  // What changes every texel: the light, the square's size, the depth range.
  uint64_t key = 14695981039346656037ull;
  const float frame[] = {fwd.x, fwd.y, fwd.z, radius, step, nearZ, range};
  key = Mix(key, frame, sizeof frame);
  const long squareX = std::lround(sx), squareY = std::lround(sy);
  const long shiftX = (squareX - squareX_) * stepTexels, shiftY = (squareY - squareY_) * stepTexels;
  const bool whole = !shadowValid_ || key != shadowKey_ || std::labs(shiftX) >= kShadowMapSize ||
                     std::labs(shiftY) >= kShadowMapSize;
  const bool stillChanged = ListStillCasters(scene);

  PlanShadowCasters(scene.draws, PlanResources(), lightViewProj, movingPlan_, Casters::Moving);
  const TexelRect now = MovingCastersRect(lightViewProj, radius);
  uint64_t movingKey = 14695981039346656037ull;
  for (uint32_t i : movingPlan_.order) {
    movingKey = Mix(movingKey, &scene.draws[i].mesh, sizeof scene.draws[i].mesh);
    movingKey = Mix(movingKey, scene.draws[i].model.m, sizeof scene.draws[i].model.m);
  }
  gl::Disable(GL_SCISSOR_TEST);
  gl::DepthMask(GL_TRUE);
  if (whole) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl::Viewport(0, 0, kShadowMapSize, kShadowMapSize);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    PlanShadowCasters(scene.draws, PlanResources(), lightViewProj, shadowPlan_, Casters::Still);
    DrawCasters(shadowPlan_, lightViewProj);
    DrawCasters(movingPlan_, lightViewProj);
    shadowValid_ = true;
    shadowKey_ = key;
    ++stats_.stillShadowRenders;
    ++stats_.stillShadowFullRenders;
  } else {
    // Texels whose still shadows are drawn again: the strips a step brought into view, where
    // still casters came, went or moved, and where the cars were last frame and are now (a
    // moving caster only ever shows where it is).
    TexelRect parts[4];
    const int dx = static_cast<int>(shiftX), dy = static_cast<int>(shiftY), n = kShadowMapSize;
    if (dx != 0 || dy != 0) {
      ShiftShadowMap(dx, dy);
      if (dx) parts[0] = dx > 0 ? TexelRect{n - dx, 0, n, n} : TexelRect{0, 0, -dx, n};
      if (dy) parts[1] = dy > 0 ? TexelRect{0, n - dy, n, n} : TexelRect{0, 0, n, -dy};
      movingRect_ = movingRect_.ShiftedBack(dx, dy, n);
    }
    if (stillChanged) parts[2] = ChangedStillRect(lightViewProj, radius);
    if (dx != 0 || dy != 0 || !parts[2].Empty()) ++stats_.stillShadowRenders;
    // Moving casters that stood still since the last frame (a car waiting, or parked for less
    // than the frames that make it still) are in the map as they are: nothing to draw.
    const bool carsAsTheyWere = dx == 0 && dy == 0 && parts[2].Empty() && movingKey == movingKey_;
    if (!carsAsTheyWere) parts[3] = movingRect_.Union(now);
    bool bound = false;
    for (const TexelRect& r : parts) {
      if (r.Empty()) continue;
      if (!bound) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        gl::Viewport(0, 0, kShadowMapSize, kShadowMapSize);
        gl::Enable(GL_SCISSOR_TEST);
        bound = true;
      }
      gl::Scissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      gl::Clear(GL_DEPTH_BUFFER_BIT);
      PlanShadowCasters(scene.draws, PlanResources(),
                        CroppedToTexels(lightViewProj, r.x0, r.y0, r.x1, r.y1, kShadowMapSize),
                        shadowPlan_, Casters::Still);
      DrawCasters(shadowPlan_, lightViewProj);
    }
    if (!now.Empty() && !carsAsTheyWere) {
      gl::Scissor(now.x0, now.y0, now.x1 - now.x0, now.y1 - now.y0);
      DrawCasters(movingPlan_, lightViewProj);
    }
    gl::Disable(GL_SCISSOR_TEST);
  }
  movingRect_ = now;
  movingKey_ = movingKey;
  squareX_ = squareX, squareY_ = squareY;
  std::swap(stillCasters_, lastStillCasters_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  return true;
}

bool Renderer::ListStillCasters(const SceneDrawList& scene) {
  stillCasters_.clear();
  for (const MeshDraw& d : scene.draws) {
    if (!d.castShadows || d.moving) continue;
    const GpuMesh* mesh = meshes_.Get(d.mesh);
    if (!mesh) continue;
    StillCaster c;
    c.mesh = (static_cast<uint64_t>(d.mesh.index) << 32) | d.mesh.generation;
    c.model = Mix(14695981039346656037ull, d.model.m, sizeof d.model.m);
    WorldSphere(mesh->bounds, d.model, c.center, c.radius);
    stillCasters_.push_back(c);
  }
  auto order = [](const StillCaster& a, const StillCaster& b) {
    return a.mesh != b.mesh ? a.mesh < b.mesh : a.model < b.model;
  };
  std::sort(stillCasters_.begin(), stillCasters_.end(), order);
  auto same = [](const StillCaster& a, const StillCaster& b) {
    return a.mesh == b.mesh && a.model == b.model;
  };
  return !std::equal(stillCasters_.begin(), stillCasters_.end(), lastStillCasters_.begin(),
                     lastStillCasters_.end(), same);
}

Renderer::TexelRect Renderer::ChangedStillRect(const Mat4& lightViewProj, float halfSize) const {
  // Both lists are sorted: what is in one and not the other came, went or moved.
  const float texelsPerMetre = static_cast<float>(kShadowMapSize) / (2 * halfSize);
  TexelRect changed;
  auto add = [&](const StillCaster& c) {
    changed = changed.Union(SphereTexels(lightViewProj, c.center, c.radius * texelsPerMetre));
  };
  size_t i = 0, j = 0;
  const auto& a = stillCasters_;
  const auto& b = lastStillCasters_;
  while (i < a.size() || j < b.size()) {
    if (j == b.size() || (i < a.size() && (a[i].mesh != b[j].mesh ? a[i].mesh < b[j].mesh
                                                                  : a[i].model < b[j].model))) {
      add(a[i++]);
    } else if (i == a.size() || a[i].mesh != b[j].mesh || a[i].model != b[j].model) {
      add(b[j++]);
    } else {
      ++i, ++j;
    }
  }
  return changed;
}

Renderer::TexelRect Renderer::SphereTexels(const Mat4& lightViewProj, Vec3 center,
                                           float radiusTexels) {
  // The light's projection is orthographic: a sphere stays a circle of the same size in the map.
  Vec3 p = TransformPoint(lightViewProj, center);
  const float cx = (p.x * 0.5f + 0.5f) * kShadowMapSize, cy = (p.y * 0.5f + 0.5f) * kShadowMapSize;
  const float rt = radiusTexels + 2;  // and the rasteriser's rounding
  auto texel = [](float v) {
    return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(kShadowMapSize)));
  };
  TexelRect t{texel(std::floor(cx - rt)), texel(std::floor(cy - rt)), texel(std::ceil(cx + rt)),
              texel(std::ceil(cy + rt))};
  if (t.x1 < t.x0) t.x1 = t.x0;
  if (t.y1 < t.y0) t.y1 = t.y0;
  return t;
}

Renderer::TexelRect Renderer::MovingCastersRect(const Mat4& lightViewProj, float halfSize) const {
  const float texelsPerMetre = static_cast<float>(kShadowMapSize) / (2 * halfSize);
  TexelRect t;
  for (uint32_t i : movingPlan_.order) {
    const MeshDraw& d = scene_->draws[i];
    Vec3 center;
    float r;
    WorldSphere(meshes_.Get(d.mesh)->bounds, d.model, center, r);
    t = t.Union(SphereTexels(lightViewProj, center, r * texelsPerMetre));
  }
  return t;
}

void Renderer::ShiftShadowMap(int dx, int dy) {
  // The kept texels go into the spare map, `d` texels over (a copy on the software rasteriser,
  // far cheaper than drawing them again), and the spare becomes the map.
  const int n = kShadowMapSize;
  const int sx0 = std::max(0, dx), sx1 = std::min(n, n + dx);
  const int sy0 = std::max(0, dy), sy1 = std::min(n, n + dy);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, shadowFbo_);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, spareFbo_);
  gl::BlitFramebuffer(sx0, sy0, sx1, sy1, sx0 - dx, sy0 - dy, sx1 - dx, sy1 - dy,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  std::swap(shadowFbo_, spareFbo_);
  std::swap(shadowMap_, spareMap_);
}

// The two depth maps take 32 MB that the software rasteriser clears when it allocates them,
// so they are made when a camera first draws rather than before the first (menu) frame.
bool Renderer::EnsureShadowMaps() {
  if (shadowMaps_ != MapState::None) return shadowMaps_ == MapState::Made;
  shadowMaps_ = MapState::Made;
  for (auto [fbo, map] : {std::pair{&shadowFbo_, &shadowMap_}, std::pair{&spareFbo_, &spareMap_}}) {
    gl::GenTextures(1, map);
    gl::BindTexture(GL_TEXTURE_2D, *map);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                   GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Filtered: one lookup compares the four nearest texels and blends the results.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, *fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *map, 0);
    gl::DrawBuffer(GL_NONE);
    gl::ReadBuffer(GL_NONE);
    GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) shadowMaps_ = MapState::Refused;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  return shadowMaps_ == MapState::Made;
}

}  // namespace engine::render
