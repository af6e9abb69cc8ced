#include "platform/render/shaders.h"

#include <vector>

namespace engine::render {

const char* const kMeshVertexShader = R"(#version 330 core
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
out vec4 vLightPos;
out float vReceive;
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vWorldPos = world.xyz;
  vNormal = n;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  // Sampling the shadow map a little off the surface keeps lit faces free of acne.
  vLightPos = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
  vReceive = iReceive;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragmentShader = R"(#version 330 core
#define MAX_LIGHTS 8
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPos;
in float vReceive;
in vec4 vColor;
uniform vec4 uBaseColor;
uniform vec3 uEmissive;
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform int uUseEmissiveTexture;
uniform sampler2D uEmissiveTexture;
uniform int uUnlit;
uniform vec2 uSurface;  // smoothness, reflectivity
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uShadows;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;  // one shadow-map texel in uv
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPos;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, density
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec2 uWeather;  // wetness 0..1, snow cover 0..1 of faces that look up
uniform int uLightCount;
uniform vec4 uLightPos[MAX_LIGHTS];    // xyz, range
uniform vec4 uLightDir[MAX_LIGHTS];    // xyz the way it shines, cos of the outer cone (-2: point)
uniform vec4 uLightColors[MAX_LIGHTS]; // rgb times intensity, cos of the inner cone
out vec4 fragColor;

float ShadowFactor() {
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // A box two texels wide slid smoothly over the map: the nine nearest texels' tests, the outer
  // ones weighted by how far the box reaches into them. The edge comes out as a soft ramp that
  // follows the caster's outline, where single tests would draw the map's texel stairs.
  vec2 t = p.xy / uShadowTexel - 0.5;
  vec2 c = floor(t + 0.5);
  vec2 d = t - c;
  vec3 wx = vec3(0.5 - d.x, 1.0, 0.5 + d.x);
  vec3 wy = vec3(0.5 - d.y, 1.0, 0.5 + d.y);
  float sum = 0.0;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      vec2 uv = (c + vec2(float(i - 1), float(j - 1)) + 0.5) * uShadowTexel;
      sum += wx[i] * wy[j] * texture(uShadowMap, vec3(uv, p.z));
    }
  }
  return sum * 0.25;
}

vec3 SkyColor(vec3 dir) {
  float y = dir.y;
  return y >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(y)) : mix(uSkyHorizon, uSkyBottom, sqrt(-y));
}

void main() {
  vec4 base = uBaseColor * vColor;
  if (uUseTexture != 0) base *= texture(uTexture, vUv);
  vec3 color;
  if (uUnlit != 0) {
    color = base.rgb;
  } else {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 toEye = uCameraPos - vWorldPos;
    float eyeDist = length(toEye);
    toEye /= max(eyeDist, 1e-4);
    float smooth_ = uSurface.x;
    float reflectivity = uSurface.y;
    float up = max(n.y, 0.0);
    // Rain darkens what it wets and makes it shine; snow settles on what faces the sky.
    float wet = uWeather.x * up;
    base.rgb *= 1.0 - 0.45 * wet;
    smooth_ = mix(smooth_, 0.85, wet);
    reflectivity = mix(reflectivity, 0.35, wet);
    float snow = uWeather.y * smoothstep(0.35, 0.9, up);
    base.rgb = mix(base.rgb, vec3(0.93, 0.95, 1.0), snow);

    float ndl = max(dot(n, uToLight), 0.0);
    float shadow = 1.0;
    if (uShadows != 0 && vReceive > 0.5 && ndl > 0.0) {
      shadow = mix(1.0, ShadowFactor(), uShadowStrength);
    }
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 lit = ambient + uLightColor * (ndl * shadow);
    vec3 specular = vec3(0.0);
    if (smooth_ > 0.01 && ndl > 0.0) {
      vec3 h = normalize(uToLight + toEye);
      float power = exp2(3.0 + 7.0 * smooth_);
      specular = uLightColor * (pow(max(dot(n, h), 0.0), power) * smooth_ * shadow);
    }
    for (int i = 0; i < uLightCount; ++i) {
      vec3 l = uLightPos[i].xyz - vWorldPos;
      float d = length(l);
      l /= max(d, 1e-4);
      float fall = clamp(1.0 - d / uLightPos[i].w, 0.0, 1.0);
      float cone = uLightDir[i].w < -1.5 ? 1.0
                 : smoothstep(uLightDir[i].w, uLightColors[i].w, dot(-l, uLightDir[i].xyz));
      lit += uLightColors[i].rgb * (max(dot(n, l), 0.0) * fall * fall * cone);
    }
    color = base.rgb * lit + specular;
    if (reflectivity > 0.0) {
      // Fresnel: surfaces seen edge-on mirror more of the sky.
      float f = reflectivity + (1.0 - reflectivity) * pow(1.0 - max(dot(n, toEye), 0.0), 5.0);
      color = mix(color, SkyColor(reflect(-toEye, n)) * (0.35 + 0.65 * shadow), f * reflectivity);
    }
  }
  vec3 emissive = uEmissive;
  if (uUseEmissiveTexture != 0) emissive *= texture(uEmissiveTexture, vUv).rgb;
  color += emissive;
  if (uFogMode != 0) {
    float d = distance(vWorldPos, uCameraPos);
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    if (uFogMode == 2) f = exp(-uFogParams.z * d);
    if (uFogMode == 3) f = exp(-(uFogParams.z * d) * (uFogParams.z * d));
    color = mix(uFogColor, color, f);
  }
  fragColor = vec4(color, base.a);
}
)";

const char* const kShadowVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

const char* const kShadowFragmentShader = R"(#version 330 core
void main() {}
)";

const char* const kSkyVertexShader = R"(#version 330 core
out vec2 vNdc;
void main() {
  // One triangle covering the viewport.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragmentShader = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uRight;    // camera right * tan(half fov) * aspect
uniform vec3 uUp;       // camera up * tan(half fov)
uniform vec3 uForward;
uniform int uGradient;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
  if (uGradient == 0) {
    fragColor = vec4(uTop, 1.0);
    return;
  }
  vec3 dir = normalize(uForward + uRight * vNdc.x + uUp * vNdc.y);
  float y = dir.y;
  vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uBottom, pow(-y, 0.4));
  fragColor = vec4(c, 1.0);
}
)";

const char* const kResolveVertexShader = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Scales the 3D picture to the frame; with the filter on it also smooths its edges: where the
// brightness changes across a pixel's diagonal neighbours it blends along the edge they show.
// Unfiltered with an alpha below 1 it lays a kept frame over the new one (a fade).
const char* const kResolveFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uTexel;
uniform int uFilter;
uniform float uAlpha;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec3 m = texture(uImage, vUv).rgb;
  if (uFilter == 0) {
    fragColor = vec4(m, uAlpha);
    return;
  }
  float nw = Luma(texture(uImage, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
  float ne = Luma(texture(uImage, vUv + vec2(1.0, 1.0) * uTexel).rgb);
  float sw = Luma(texture(uImage, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
  float se = Luma(texture(uImage, vUv + vec2(1.0, -1.0) * uTexel).rgb);
  float lm = Luma(m);
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.04, hi * 0.12)) {
    fragColor = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  float k = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * k, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (texture(uImage, vUv - dir * (1.0 / 6.0)).rgb +
                  texture(uImage, vUv + dir * (1.0 / 6.0)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(uImage, vUv - dir * 0.5).rgb +
                             texture(uImage, vUv + dir * 0.5).rgb);
  float lb = Luma(b);
  fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

const char* const kOverlayVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = int(aMode + 0.5);
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kOverlayFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uImage;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  if (vMode == 0) {
    fragColor = vColor * texture(uImage, vUv);
  } else if (vMode == 1) {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
  } else {
    fragColor = vColor;
  }
}
)";

namespace {

GLuint Compile(GLenum type, const char* src, const char* name, std::string& error) {
  GLuint s = gl::CreateShader(type);
  gl::ShaderSource(s, 1, &src, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    gl::GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    gl::GetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
            " shader: " + log.data();
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint BuildProgram(const char* vertex, const char* fragment, const char* name,
                    std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name, error);
  if (!fs) {
    gl::DeleteShader(vs);
    return 0;
  }
  GLuint p = gl::CreateProgram();
  gl::AttachShader(p, vs);
  gl::AttachShader(p, fs);
  gl::LinkProgram(p);
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    gl::GetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    gl::GetProgramInfoLog(p, len, nullptr, log.data());
    error = std::string(name) + " program: " + log.data();
    gl::DeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace engine::render
