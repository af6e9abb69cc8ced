#pragma once
// What one frame draws, as plain values the engine fills from its cameras, renderers, lights and
// canvases. Nothing here points into the engine; vectors keep their capacity across Clear() so a
// steady frame allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/handles.h"

namespace engine::render {

/// Surface description; created and updated through the renderer, referenced by MaterialId.
struct Material {
  Color baseColor = Color::White();  ///< multiplied with the texture; alpha used when transparent
  TextureId texture;                 ///< empty: plain colour
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  Color emissive = Color::Black();  ///< added after lighting, not shadowed
  TextureId emissiveTexture;        ///< multiplies `emissive`; empty: none
  float smoothness = 0.0f;          ///< 0 matt .. 1 polished: the sun's highlight
  float reflectivity = 0.0f;        ///< 0 .. 1: how much of the sky the surface mirrors
  bool transparent = false;         ///< blended, drawn after opaque geometry, back to front
  bool unlit = false;               ///< base colour only (skies, signs, effects)
  bool doubleSided = false;
};

/// One mesh drawn with one material at a world transform.
struct MeshDraw {
  MeshId mesh;
  MaterialId material;
  Mat4 model;          ///< local-to-world, column-major
  uint32_t layer = 0;  ///< 0..31, matched against CameraView::cullingMask
  bool castShadows = true;
  bool receiveShadows = true;
  /// Moved lately: drawn into the shadow map every frame rather than into the cached one of
  /// the still world (a still draw that moves anyway is noticed and the cache rebuilt).
  bool moving = false;
};

/// What a camera clears before drawing.
enum class ClearFlags { Sky, SolidColor, DepthOnly, Nothing };

/// Normalised viewport rectangle, origin at the bottom-left of the target (as cameras define it).
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

/// A camera's view of the scene.
struct CameraView {
  Vec3 position;
  Quat rotation;              ///< looks along its +z, up is its +y
  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClip = 0.3f;      ///< metres
  float farClip = 1000.0f;    ///< metres
  bool orthographic = false;
  float orthographicSize = 5.0f;  ///< half the view height in metres, when orthographic
  ViewportRect viewport;
  ClearFlags clearFlags = ClearFlags::Sky;
  Color background = Color(0.19f, 0.30f, 0.47f);  ///< for SolidColor
  int depth = 0;                                  ///< lower depth draws first
  uint32_t cullingMask = 0xFFFFFFFFu;             ///< bit per layer
};

/// The one directional light (the sun).
struct DirectionalLight {
  bool enabled = true;
  Vec3 direction = Vec3(0.3f, -1.0f, 0.5f);  ///< the way the light travels (any length)
  Color color = Color(1.0f, 0.96f, 0.88f);
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.8f;   ///< 0 = no darkening, 1 = only ambient in shadow
  float shadowDistance = 60.0f;  ///< metres ahead of the camera that get shadows
};

/// A spot or point light (headlights, lamp posts): no shadows, fading out to its range.
struct LocalLight {
  Vec3 position;
  Vec3 direction = Vec3::Forward();  ///< the way a spot shines
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;     ///< metres; nothing is lit beyond
  float spotAngle = 0.0f;  ///< full cone, degrees; 0 is a point light shining every way
};

/// The most local lights a frame draws; the ones nearest the camera win.
constexpr size_t kMaxLocalLights = 8;

/// Rain and snow as the surfaces show them.
struct Weather {
  float wetness = 0.0f;  ///< 0..1: upward faces darken and shine
  float snow = 0.0f;     ///< 0..1: upward faces turn white
};

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

struct Fog {
  FogMode mode = FogMode::Off;
  Color color = Color(0.5f, 0.5f, 0.5f);
  float start = 10.0f;    ///< metres, linear
  float end = 300.0f;     ///< metres, linear
  float density = 0.01f;  ///< per metre, exponential
};

/// Background of cameras that clear to the sky: a colour or a vertical gradient.
struct Sky {
  bool gradient = true;
  Color top = Color(0.30f, 0.50f, 0.85f);
  Color horizon = Color(0.75f, 0.85f, 0.95f);
  Color bottom = Color(0.35f, 0.35f, 0.38f);  ///< below the horizon
};

/// Everything 3D in a frame.
struct SceneDrawList {
  std::vector<CameraView> cameras;
  std::vector<MeshDraw> draws;
  DirectionalLight light;
  std::vector<LocalLight> lights;
  /// Ambient light; surfaces facing up get `ambient` brightened toward the sky, those facing
  /// down `ambientGround`.
  Color ambient = Color(0.35f, 0.38f, 0.45f);
  Color ambientGround = Color(0.22f, 0.22f, 0.24f);
  Fog fog;
  Sky sky;
  Weather weather;

  void Clear() {
    cameras.clear();
    draws.clear();
    lights.clear();
  }
};

}  // namespace engine::render
