#pragma once
// The mesh shader comes in variants, one per set of features a draw needs: a software rasteriser
// runs both sides of every branch for every pixel, so a feature switched off by a uniform costs as
// much as one in use. Each variant is compiled the first time a draw asks for it.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/render/draw_list.h"
#include "platform/render/gl_api.h"

namespace engine::render {

/// Feature bits of a mesh program; the fog mode and the count of local lights are fields in it.
enum MeshFeature : uint32_t {
  kMeshTexture = 1u << 0,
  kMeshEmissiveMap = 1u << 1,
  kMeshUnlit = 1u << 2,  ///< base colour, emission and fog only
  kMeshShadows = 1u << 3,
  kMeshSpecular = 1u << 4,  ///< the sun's highlight
  kMeshReflect = 1u << 5,   ///< the sky mirrored
  kMeshWeather = 1u << 6,   ///< wetness and snow cover
  kMeshFogShift = 8,        ///< two bits: FogMode
  kMeshLightShift = 10,     ///< four bits: how many spot and point lights (0..8)
  kMeshFeatureBits = 14,
};

/// The features that change nothing in an unlit variant are dropped, so equal shaders share one.
uint32_t NormalizeMeshFeatures(uint32_t features);

/// GLSL of one variant (for tests and the cache below).
std::string MeshVertexSource(uint32_t features);
std::string MeshFragmentSource(uint32_t features);

struct MeshUniforms {
  GLint viewProj, lightViewProj, uvTransform, normalOffset, baseColor, emissive, surface, toLight,
      lightColor, ambientSky, ambientGround, shadowStrength, shadowTexel, cameraPos, fogColor,
      fogParams, skyTop, skyHorizon, skyBottom, weather, lightPos, lightDir, lightColors;
};

struct MeshProgram {
  GLuint program = 0;
  MeshUniforms u{};
  uint64_t cameraStamp = 0;  ///< which camera's values its uniforms hold
};

/// The variants built so far, by their features.
class MeshPrograms {
 public:
  MeshPrograms() = default;
  ~MeshPrograms();
  MeshPrograms(const MeshPrograms&) = delete;
  MeshPrograms& operator=(const MeshPrograms&) = delete;

  /// The program for `features` (normalised), compiled on first use. Null when it does not
  /// compile; the driver's log is in Error() and the variant is not tried again.
  MeshProgram* Get(uint32_t features);
  const std::string& Error() const { return error_; }
  /// Variants compiled so far.
  size_t Compiled() const { return programs_.size(); }

 private:
  std::unordered_map<uint32_t, MeshProgram> programs_;
  std::string error_;
};

}  // namespace engine::render
