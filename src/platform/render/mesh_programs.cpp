/*
 * Makes the mesh shader variants on demand and keeps them by feature mask. A request is first
 * normalized, then looked up; a new mask gets its two sources from a block of #defines in front of
 * fixed GLSL bodies, is built, and has its uniform locations and texture units set up once. A
 * build that fails is remembered as well, so the same mask is not compiled again. Building and
 * destroying programs need the GL context to be current.
 */
#include "platform/render/mesh_programs.h"

#include "platform/render/shaders.h"

namespace engine::render {
namespace {

// The model matrix arrives as four column attributes and the normal matrix as three, in the column
// order NormalMatrix writes. The attribute locations are fixed here, so the vertex array setup has
// to use the same numbers. Normals are normalized after the matrix because an inverse-transpose
// changes their length under scale. Shadow coordinates go from -1..1 to 0..1, the range of both
// the map's uv and its stored depth. Changing how gl_Position is computed means changing the depth
// pre-pass alike, or equal depths no longer match.
const char* const kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in float iReceive;
layout(location = 11) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uUvTransform;  // scale xy, offset zw
uniform float uNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec3 vShadowPos;
out float vReceive;
out vec4 vColor;
invariant gl_Position;  // the depth pre-pass works it out the same way
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vWorldPos = world.xyz;
  vNormal = n;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#ifdef SHADOWS
  // Sampling the shadow map a little off the surface keeps lit faces free of acne. The light's
  // projection is orthographic, so its map coordinates interpolate linearly.
  vec4 l = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
  vShadowPos = l.xyz / l.w * 0.5 + 0.5;
#else
  vShadowPos = vec3(0.0);
#endif
  vReceive = iReceive;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// The order matters: weather alters base colour, smoothness and reflectivity before lighting reads
// them, emissive is added after lighting so shadows leave it alone, and fog comes last to cover
// everything. UNLIT skips straight to emissive and fog. Back faces flip their normal so both sides
// light properly. A local light fades as (1 - distance / range) squared: range 10 at distance 5
// leaves 0.25. Highlight exponents run from 2^3 = 8 to 2^10 = 1024 as smoothness goes from 0 to 1.
// Linear fog from 10 to 50 keeps (50 - 20) / 40 = 0.75 of the colour at distance 20.
const char* const kFragmentBody = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec3 vShadowPos;
in float vReceive;
in vec4 vColor;
uniform vec4 uBaseColor;
uniform vec3 uEmissive;
uniform sampler2D uTexture;
uniform sampler2D uEmissiveTexture;
uniform vec2 uSurface;  // smoothness, reflectivity
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;  // one shadow-map texel in uv
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, density
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec2 uWeather;  // wetness 0..1, snow cover 0..1 of faces that look up
#if LIGHTS > 0
uniform vec4 uLightPos[LIGHTS];    // xyz, 1 / range
uniform vec4 uLightDir[LIGHTS];    // xyz the way it shines, cone ramp scale (0: point)
uniform vec4 uLightColors[LIGHTS]; // rgb times intensity, cone ramp offset (1: point)
#endif
out vec4 fragColor;

#ifdef SHADOWS
float ShadowFactor() {
  vec3 p = vShadowPos;
  // Four filtered lookups half a texel around the point, each comparing and blending its four
  // nearest texels: a box two texels wide slid smoothly over the map. The edge comes out as a
  // soft ramp that follows the caster's outline, where single tests would draw the texel stairs.
  vec2 h = uShadowTexel * 0.5;
  float sum = texture(uShadowMap, vec3(p.x - h.x, p.y - h.y, p.z)) +
              texture(uShadowMap, vec3(p.x + h.x, p.y - h.y, p.z)) +
              texture(uShadowMap, vec3(p.x - h.x, p.y + h.y, p.z)) +
              texture(uShadowMap, vec3(p.x + h.x, p.y + h.y, p.z));
  bool inside = p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0;
  return inside ? sum * 0.25 : 1.0;
}
#endif

#ifdef REFLECT
vec3 SkyColor(vec3 dir) {
  float y = dir.y;
  return y >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(y)) : mix(uSkyHorizon, uSkyBottom, sqrt(-y));
}
#endif

void main() {
  vec4 base = uBaseColor * vColor;
#ifdef TEXTURE
  base *= texture(uTexture, vUv);
#endif
  vec3 color;
#ifdef UNLIT
  color = base.rgb;
#else
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
#if defined(SPECULAR) || defined(REFLECT)
  vec3 toEye = normalize(uCameraPos - vWorldPos);
#endif
  float smooth_ = uSurface.x;
  float reflectivity = uSurface.y;
#ifdef WEATHER
  // Rain darkens what it wets and makes it shine; snow settles on what faces the sky.
  float up = max(n.y, 0.0);
  float wet = uWeather.x * up;
  base.rgb *= 1.0 - 0.45 * wet;
  smooth_ = mix(smooth_, 0.85, wet);
  reflectivity = mix(reflectivity, 0.35, wet);
  float snow = uWeather.y * smoothstep(0.35, 0.9, up);
  base.rgb = mix(base.rgb, vec3(0.93, 0.95, 1.0), snow);
#endif
  float ndl = max(dot(n, uToLight), 0.0);
  float shadow = 1.0;
#ifdef SHADOWS
  if (vReceive > 0.5 && ndl > 0.0) shadow = mix(1.0, ShadowFactor(), uShadowStrength);
#endif
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 lit = ambient + uLightColor * (ndl * shadow);
#if LIGHTS > 0
  // A fixed count, so the loop unrolls and every light's values are plain constants. Every
  // pixel pays for every light, so the cone's soft edge is a linear ramp over the cosine set up
  // beforehand (a point light's passes every way).
  for (int i = 0; i < LIGHTS; ++i) {
    vec3 l = uLightPos[i].xyz - vWorldPos;
    float d2 = max(dot(l, l), 1e-8);
    float inv = inversesqrt(d2);
    l *= inv;
    float fall = clamp(1.0 - d2 * inv * uLightPos[i].w, 0.0, 1.0);
    float cone = clamp(dot(-l, uLightDir[i].xyz) * uLightDir[i].w + uLightColors[i].w, 0.0, 1.0);
    lit += uLightColors[i].rgb * (max(dot(n, l), 0.0) * fall * fall * cone);
  }
#endif
  color = base.rgb * lit;
#ifdef SPECULAR
  if (smooth_ > 0.01 && ndl > 0.0) {
    vec3 h = normalize(uToLight + toEye);
    float power = exp2(3.0 + 7.0 * smooth_);
    color += uLightColor * (pow(max(dot(n, h), 0.0), power) * smooth_ * shadow);
  }
#endif
#ifdef REFLECT
  // Fresnel: surfaces seen edge-on mirror more of the sky.
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  float edge2 = edge * edge;
  float fresnel = reflectivity + (1.0 - reflectivity) * (edge2 * edge2 * edge);
  color = mix(color, SkyColor(reflect(-toEye, n)) * (0.35 + 0.65 * shadow), fresnel * reflectivity);
#endif
#endif
  vec3 emissive = uEmissive;
#ifdef EMISSIVE_MAP
  emissive *= texture(uEmissiveTexture, vUv).rgb;
#endif
  color += emissive;
#if FOG != 0
  float fogDist = distance(vWorldPos, uCameraPos);
#if FOG == 1
  float clear = clamp((uFogParams.y - fogDist) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
#elif FOG == 2
  float clear = exp(-uFogParams.z * fogDist);
#else
  float clear = exp(-(uFogParams.z * fogDist) * (uFogParams.z * fogDist));
#endif
  color = mix(uFogColor, color, clear);
#endif
  fragColor = vec4(color, base.a);
}
)";

// The #version line has to precede the defines and the body, as GLSL allows nothing but comments
// and white space before it.
std::string Header(uint32_t features) {
  std::string h = "#version 330 core\n";
  const std::pair<uint32_t, const char*> names[] = {
      {kMeshTexture, "TEXTURE"}, {kMeshEmissiveMap, "EMISSIVE_MAP"}, {kMeshUnlit, "UNLIT"},
      {kMeshShadows, "SHADOWS"}, {kMeshSpecular, "SPECULAR"},        {kMeshReflect, "REFLECT"},
      {kMeshWeather, "WEATHER"}};
  // The bodies test these names with #ifdef, so a feature that is off must not be defined at all,
  // not even as 0.
  for (auto [bit, name] : names)
    if (features & bit) h += std::string("#define ") + name + "\n";
  // FOG and LIGHTS are tested by value and so are written even when 0. The two fog bits select
  // none, linear, exponential or squared exponential for 0 to 3.
  h += "#define FOG " + std::to_string((features >> kMeshFogShift) & 3u) + "\n";
  h += "#define LIGHTS " + std::to_string((features >> kMeshLightShift) & 15u) + "\n";
  return h;
}

}  // namespace

// Maps masks that would give the same picture to one key, so that they share a program.
// Normalizing twice changes nothing, which lets Get and the source functions each do it.
uint32_t NormalizeMeshFeatures(uint32_t features) {
  features &= (1u << kMeshFeatureBits) - 1;
  // The unlit branch reads no light, shadow, weather or reflection input, so those bits would only
  // multiply identical variants.
  if (features & kMeshUnlit)
    features &= kMeshTexture | kMeshEmissiveMap | kMeshUnlit | (3u << kMeshFogShift);
  const uint32_t lights = (features >> kMeshLightShift) & 15u;
  // The four-bit field can hold up to 15, more than the cap may allow; the old count is cleared
  // before the capped one is put in.
  if (lights > kMaxLocalLights)
    features = (features & ~(15u << kMeshLightShift)) |
               (static_cast<uint32_t>(kMaxLocalLights) << kMeshLightShift);
  return features;
}

std::string MeshVertexSource(uint32_t features) {
  return Header(NormalizeMeshFeatures(features)) + kVertexBody;
}

std::string MeshFragmentSource(uint32_t features) {
  return Header(NormalizeMeshFeatures(features)) + kFragmentBody;
}

MeshPrograms::~MeshPrograms() {
  // The GL entry point is a pointer that is null if GL was not loaded, and then there is nothing
  // to delete.
  if (!gl::DeleteProgram) return;
  for (auto& [features, p] : programs_)
    if (p.program) gl::DeleteProgram(p.program);
}

// Returns null when the variant cannot be built, so callers must check before drawing. The reason
// stays in error_, and a later success does not clear it.
MeshProgram* MeshPrograms::Get(uint32_t features) {
  features = NormalizeMeshFeatures(features);
  auto [it, inserted] = programs_.try_emplace(features);
  MeshProgram& p = it->second;
  // The entry was inserted before the build, so a program of 0 found here marks an earlier failure
  // and is not tried again.
  if (!inserted) return p.program ? &p : nullptr;
  const std::string vs = MeshVertexSource(features), fs = MeshFragmentSource(features);
  std::string error;
  p.program = BuildProgram(vs.c_str(), fs.c_str(), "mesh", error);
  if (!p.program) {
    error_ = error;
    return nullptr;
  }
  const GLuint g = p.program;
  auto u = [g](const char* name) { return gl::GetUniformLocation(g, name); };
  // The values fill the struct by position, so this list must keep the order of its fields. A
  // uniform the variant does not use gets location -1, which GL ignores when it is set. For the
  // light arrays the name gives the location of element 0.
  p.u = {u("uViewProj"),    u("uLightViewProj"), u("uUvTransform"),   u("uNormalOffset"),
         u("uBaseColor"),   u("uEmissive"),      u("uSurface"),       u("uToLight"),
         u("uLightColor"),  u("uAmbientSky"),    u("uAmbientGround"), u("uShadowStrength"),
         u("uShadowTexel"), u("uCameraPos"),     u("uFogColor"),      u("uFogParams"),
         u("uSkyTop"),      u("uSkyHorizon"),    u("uSkyBottom"),     u("uWeather"),
         u("uLightPos"),    u("uLightDir"),      u("uLightColors")};
  // Texture units stay the same for every draw. A variant can be made in the middle of a pass
  // (the depth pre-pass asks for them): the pass's program stays bound.
  GLint current = 0;
  gl::GetIntegerv(GL_CURRENT_PROGRAM, &current);
  // Uniform1i writes to the program in use, so the new one has to be bound first. The draw code
  // must bind the base texture, shadow map and emissive texture to units 0, 1 and 2 to match.
  gl::UseProgram(g);
  gl::Uniform1i(u("uTexture"), 0);
  gl::Uniform1i(u("uShadowMap"), 1);
  gl::Uniform1i(u("uEmissiveTexture"), 2);
  gl::UseProgram(static_cast<GLuint>(current));
  return &p;
}

}  // namespace engine::render
