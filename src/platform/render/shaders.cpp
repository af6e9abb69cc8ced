/*
 * Holds the GLSL text for the shadow, depth, sky, copy, filter and overlay passes, and turns a
 * vertex and fragment pair into a linked program. BuildProgram sends both sources through Compile,
 * links the results and drops the shader objects, so the caller owns just the returned program. A
 * failed stage returns 0 with the driver's log in the caller's error string, which success leaves
 * untouched. Attributes are tied to the locations written in the sources, while uniforms have no
 * fixed location and are looked up by name after linking.
 */
#include "platform/render/shaders.h"

#include <vector>

namespace engine::render {

// The model matrix arrives as four column vectors at locations 3 to 6, which must match
// kAttribModel0 and the instance layout. Nothing is passed on, because the shadow pass needs depth
// alone.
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

// The body is empty because depth comes from gl_Position without any fragment output, and the
// shadow framebuffers have no colour attachment.
const char* const kShadowFragmentShader = R"(#version 330 core
void main() {}
)";

// The camera's depth before its shading: the position worked out exactly as the mesh shader
// does (and invariant in both), so the shading pass's depth test passes the very same values.
const char* const kDepthVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  gl_Position = uViewProj * world;
}
)";

// Needs no vertex buffer: vertices 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), a triangle whose
// clipped part is the whole viewport. With z equal to w the depth is exactly 1, the far plane, so
// GL_LESS against a depth buffer cleared to 1 would reject the sky.
const char* const kSkyVertexShader = R"(#version 330 core
out vec2 vNdc;
void main() {
  // One triangle covering the viewport.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray is normalized per pixel, so its y is the sine of the elevation, from -1 to 1.
// Exponents below 1 make the colour leave the horizon quickly: y = 0.1 is already about 25% of the
// way to uTop, and y = -0.1 about 40% to uBottom. The lower half negates y because pow is
// undefined for a negative base.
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

// The same oversized triangle as the sky's, with vUv running from 0 to 2 across it, so the visible
// part covers exactly 0 to 1.
const char* const kResolveVertexShader = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Copies a picture onto the frame, scaled to it; with an alpha below 1 it lays a kept frame over
// the new one (a fade). Kept apart from the filter: a software rasteriser runs every branch of a
// shader at every pixel, so a filter switched off by a uniform would still cost the whole frame
// nine lookups a pixel.
const char* const kCopyFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uImage;
uniform float uAlpha;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uImage, vUv).rgb, uAlpha);
}
)";

// Smooths the 3D picture's edges: where the brightness changes across a pixel's diagonal
// neighbours it blends along the edge they show.
const char* const kFilterFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  // The filter runs at its picture's own size, so the pixel and its neighbours are whole
  // texels: fetched, not filtered (a filtered lookup reads and blends four).
  ivec2 at = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uImage, 0) - 1;
  vec3 m = texelFetch(uImage, at, 0).rgb;
  float nw = Luma(texelFetch(uImage, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb);
  float ne = Luma(texelFetch(uImage, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb);
  float sw = Luma(texelFetch(uImage, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb);
  float se = Luma(texelFetch(uImage, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb);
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

// Positions are pixels from the top left with y down, so y is flipped: on an 800 x 600 uScreen,
// (0,0) becomes (-1,1) and (800,600) becomes (1,-1). The mode travels as a float and is rounded
// back; being flat, it comes from one vertex of each triangle, so all three should carry the same
// value.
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

// The mode is chosen per quad, which lets pictures, text and plain colour share a batch. Colour
// isn't premultiplied by alpha, so blending has to weight it by source alpha.
const char* const kOverlayFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uImage;
uniform sampler2D uAtlas;
uniform int uImageUsed;  // 0: the batch has no picture (its image quads are plain colour)
uniform int uAtlasUsed;  // 0: the batch has no text
out vec4 fragColor;
void main() {
  // Every pixel runs every mode's code on a software rasteriser; only lookups behind a uniform
  // test are skipped, so a batch without a picture or text makes none.
  vec4 image = vec4(1.0);
  float cover = 1.0;
  if (uImageUsed != 0) image = texture(uImage, vUv);
  if (uAtlasUsed != 0) cover = texture(uAtlas, vUv).r;
  if (vMode == 0) {
    fragColor = vColor * image;
  } else if (vMode == 1) {
    fragColor = vec4(vColor.rgb, vColor.a * cover);
  } else {
    fragColor = vColor;
  }
}
)";

namespace {

// Returns a shader the caller must delete, or 0 with `error` overwritten.
GLuint Compile(GLenum type, const char* src, const char* name, std::string& error) {
  GLuint s = gl::CreateShader(type);
  gl::ShaderSource(s, 1, &src, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    gl::GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the terminator and may be 0; at least one zeroed byte keeps
    // log.data() a valid string.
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
    // The vertex stage has already compiled here and would leak otherwise.
    gl::DeleteShader(vs);
    return 0;
  }
  GLuint p = gl::CreateProgram();
  gl::AttachShader(p, vs);
  gl::AttachShader(p, fs);
  gl::LinkProgram(p);
  // Deleting an attached shader only marks it; it is released along with the program, so this is
  // right whether or not the link succeeded.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  // Stages that compile alone can still fail together, for example when a fragment input has no
  // matching vertex output. The log is read before the program is deleted.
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
