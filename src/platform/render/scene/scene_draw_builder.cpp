/*
 * Turns the live scene into a flat draw list for one frame. The list is cleared, then gets
 * environment and lights, cameras, meshes, precipitation and sprites. Cameras must come before
 * precipitation, because drops are placed around the first one. Most of the work only reads the
 * scene, but mesh renderers carry their last matrix and a still counter from one build to the
 * next, so each build counts as one frame for them.
 */
#include "platform/render/scene/scene_draw_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/game_object.h"
#include "platform/render/matrices.h"
#include "platform/render/scene/camera.h"
#include "platform/render/scene/light.h"
#include "platform/render/scene/mesh_renderer.h"
#include "platform/render/scene/precipitation.h"
#include "platform/render/scene/render_scene.h"
#include "platform/render/scene/render_settings.h"
#include "platform/render/scene/sprite_renderer.h"

namespace engine {

namespace {

// Builds with an unchanged matrix before a mesh counts as still: the first 29 still report it as
// moving, the 30th does not.
constexpr uint32_t kStillFrames = 30;

// Layers outside 0..31 fall back to layer 0, so both -1 and 32 give 0.
uint32_t LayerOf(const Component& c) {
  int layer = c.gameObject()->layer;
  return layer >= 0 && layer < 32 ? static_cast<uint32_t>(layer) : 0;
}

void FillEnvironment(const RenderSettings* s, render::SceneDrawList& out) {
  if (!s) {
    // The renderer's own defaults are the documented ones of RenderSettings.
    const render::SceneDrawList defaults;
    out.ambient = defaults.ambient;
    out.fog = defaults.fog;
    out.sky = defaults.sky;
    return;
  }
  const RenderSettings& e = *s;
  out.ambient = e.ambientLight;
  out.fog.mode = e.fog ? e.fogMode : render::FogMode::Off;
  out.fog.color = e.fogColor;
  out.fog.start = e.fogStartDistance;
  out.fog.end = e.fogEndDistance;
  out.fog.density = e.fogDensity;
  out.sky.gradient = e.skyGradient;
  out.sky.top = e.skyTopColor;
  out.sky.horizon = e.skyHorizonColor;
  out.sky.bottom = e.skyBottomColor;
}

void FillLight(const RenderScene& scene, const SceneOptions& options, render::SceneDrawList& out) {
  render::DirectionalLight sun;  // the default sun
  if (const Light* l = scene.sun()) {
    sun.direction = l->transform()->forward();
    sun.color = l->color;
    sun.intensity = l->intensity;
    sun.shadows = l->shadows != LightShadows::None;
    sun.shadowStrength = Clamp01(l->shadowStrength);
  } else {
    const RenderSettings* s = scene.settings();
    // Reached only without a directional light; point and spot lights do not count, so a scene lit
    // by those alone keeps the default sun unless its settings turn it off.
    sun.enabled = !s || s->defaultLight;
  }
  // The option can only take shadows away; it never adds them to a light that has none.
  sun.shadows = sun.shadows && options.shadows;
  out.light = sun;
  for (const Light* l : scene.lights()) {
    if (l->type == LightType::Directional) continue;
    render::LocalLight local;
    local.position = l->transform()->position();
    local.direction = l->transform()->forward();
    local.color = l->color;
    local.intensity = l->intensity;
    local.range = l->range;
    // An angle of 0 marks a point light, so a spot light is held at 1 or more to stay
    // distinguishable.
    local.spotAngle = l->type == LightType::Spot ? std::max(l->spotAngle, 1.0f) : 0.0f;
    out.lights.push_back(local);
  }
}

// A mesh that stood still for a few frames goes into the cached shadows of the still world.
bool Moving(const MeshRenderer& r, const Mat4& world) {
  // The comparison is bitwise, so even a tiny drift restarts the count. Both fields are written
  // through a const reference as a per-renderer cache.
  if (std::memcmp(world.m, r.lastWorld.m, sizeof world.m) != 0) {
    r.lastWorld = world;
    r.stillFrames = 0;
    return true;
  }
  if (r.stillFrames < kStillFrames) ++r.stillFrames;
  return r.stillFrames < kStillFrames;
}

// Drops around the camera: each has a fixed place in a world grid of the fall's size, wrapped to
// the square around the camera, and falls through the height over and over.
void AddPrecipitation(const RenderScene& scene, SceneResources& resources,
                      render::SceneDrawList& out) {
  out.weather = {};
  const Precipitation* p = scene.precipitation();
  if (!p) return;
  const float amount = Clamp01(p->intensity);
  const bool rain = p->kind == PrecipitationKind::Rain;
  // Set before the early return below, so the ground still turns wet or white when count is 0.
  out.weather.wetness = rain ? amount : 0.0f;
  out.weather.snow = rain ? 0.0f : amount;
  if (out.cameras.empty() || amount <= 0 || p->count <= 0) return;
  // Built on first use and then kept, so the resources are handed the same material object every
  // frame.
  static const std::shared_ptr<Material> streak = [] {
    auto m = std::make_shared<Material>();
    m->color = Color(0.78f, 0.84f, 0.92f, 0.55f);
    m->unlit = true;
    m->transparent = true;
    return m;
  }();
  static const std::shared_ptr<Material> flake = [] {
    auto m = std::make_shared<Material>();
    m->color = Color(1, 1, 1, 0.9f);
    m->unlit = true;
    m->transparent = true;
    return m;
  }();
  render::MeshDraw d;
  d.mesh = resources.MeshFor(Mesh::Primitive("box"));
  d.material = resources.MaterialFor(p->material ? p->material : rain ? streak : flake);
  if (d.mesh.IsEmpty() || d.material.IsEmpty()) return;
  d.castShadows = false;
  d.receiveShadows = false;
  d.layer = LayerOf(*p);
  const Vec3 eye = out.cameras.front().position;
  const float ground = p->transform()->position().y;
  const float r = std::max(p->radius, 1.0f), h = std::max(p->height, 1.0f);
  const float span = 2 * r;
  const float speed = rain ? 11.0f : 1.2f;  // metres a second
  const Vec3 size = rain ? Vec3(0.012f, 0.45f, 0.012f) : Vec3(0.05f, 0.05f, 0.05f);
  const double t = p->elapsed;
  // The cap applies before the intensity: 700 drops at 0.5 give 350, while 9000 at 0.5 give 2500.
  const int n = static_cast<int>(static_cast<float>(std::min(p->count, 5000)) * amount);
  // floor, unlike fmod, keeps negative input in range: with a span of 32, -5 becomes 27.
  auto wrap = [span](float v) { return v - span * std::floor(v / span); };
  for (int i = 0; i < n; ++i) {
    // Three fixed pseudo-random numbers a drop.
    uint32_t s = static_cast<uint32_t>(i) * 2654435761u;
    // Each call advances s, and the seed depends only on the drop's index, so a drop gets the same
    // numbers every frame. Changing the order of the calls would rearrange all drops. Results lie
    // in 0..1, with 1 excluded.
    auto next = [&s] {
      s ^= s >> 15;
      s *= 2246822519u;
      s ^= s >> 13;
      return static_cast<float>(s & 0xFFFFFF) / 16777216.0f;
    };
    float gx = next() * span, gz = next() * span, phase = next();
    // Speed varies from 0.85 to 1.15 of the base by phase. For rain with h 10, phase 0.5 and t 1,
    // this is 1.1 + 0.5 = 1.6, wrapped to 0.6, so the drop is 4 above the ground. The remainder is
    // taken in double, which keeps the motion smooth when t is large.
    float fall = static_cast<float>(std::fmod(t * speed * (0.85 + 0.3 * phase) / h + phase, 1.0));
    float y = ground + h * (1.0f - fall);
    // With the eye at 100, r 16 and gx 10, the square starts at 84, wrap(-74) is 22 and x is 106.
    // With the eye at 101 it is 85 + 21, again 106: the drop stays put until the square's edge
    // passes it.
    float x = eye.x - r + wrap(gx - (eye.x - r));
    float z = eye.z - r + wrap(gz - (eye.z - r));
    if (!rain) {  // flakes sway
      x += 0.4f * std::sin(static_cast<float>(t) * 0.9f + phase * 6.28f);
      z += 0.3f * std::cos(static_cast<float>(t) * 0.7f + phase * 6.28f);
    }
    d.model = render::ComposeTrs({x, y, z}, Quat::Identity(), size);
    out.draws.push_back(d);
  }
}

}  // namespace

void BuildSceneDrawList(const RenderScene& scene, SceneResources& resources,
                        const SceneOptions& options, render::SceneDrawList& out) {
  out.Clear();
  FillEnvironment(scene.settings(), out);
  FillLight(scene, options, out);

  for (const Camera* c : scene.cameras()) out.cameras.push_back(c->View());
  // Guarantees at least one camera, so the frame is still cleared to a background; the mask of 0
  // selects no layer.
  if (out.cameras.empty()) {
    render::CameraView blank;
    blank.clearFlags = render::ClearFlags::SolidColor;
    blank.background = kNoCameraBackground;
    blank.cullingMask = 0;
    out.cameras.push_back(blank);
  }

  for (const MeshRenderer* r : scene.meshRenderers()) {
    if (!r->mesh) continue;
    render::MeshDraw d;
    d.model = r->transform()->localToWorldMatrix();
    d.moving = Moving(*r, d.model);
    d.layer = LayerOf(*r);
    d.castShadows = r->castShadows;
    d.receiveShadows = r->receiveShadows;
    // A mesh without parts is drawn whole. Only an empty mesh skips the draw; the material is not
    // checked here.
    if (r->mesh->parts.empty()) {
      d.mesh = resources.MeshFor(r->mesh);
      if (d.mesh.IsEmpty()) continue;
      d.material = resources.MaterialFor(r->material);
      out.draws.push_back(d);
      continue;
    }
    // A model: each part with its own material, unless the renderer paints them all.
    for (const MeshPart& part : r->mesh->parts) {
      d.mesh = resources.MeshFor(part.mesh);
      if (d.mesh.IsEmpty()) continue;
      d.material = resources.MaterialFor(r->material ? r->material : part.material);
      // The draw is copied into the list, so the parts share matrix, layer and shadow flags, and a
      // skipped part does not hold back the others.
      out.draws.push_back(d);
    }
  }

  AddPrecipitation(scene, resources, out);

  for (const SpriteRenderer* s : scene.spriteRenderers()) {
    if (!s->sprite) continue;
    render::MeshDraw d;
    d.mesh = resources.QuadMesh();
    d.material = resources.SpriteMaterialFor(*s);
    if (d.mesh.IsEmpty() || d.material.IsEmpty()) continue;
    Vec2 size = s->WorldSize();
    // The quad is scaled to the sprite's size first and then placed by the object's transform.
    d.model = render::Multiply(s->transform()->localToWorldMatrix(),
                               render::ComposeTrs({}, Quat::Identity(), {size.x, size.y, 1}));
    d.layer = LayerOf(*s);
    d.castShadows = false;
    d.receiveShadows = false;
    out.draws.push_back(d);
  }
}

}  // namespace engine
