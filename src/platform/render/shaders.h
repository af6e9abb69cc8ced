#pragma once
// GLSL 3.30 sources of our passes (the mesh shader's variants are in mesh_programs.h) and a small
// helper that compiles and links them.
#include <string>

#include "platform/render/gl_api.h"

namespace engine::render {

/// Vertex attribute locations shared by the mesh VAOs and the shaders.
enum AttribLocation : GLuint {
  kAttribPosition = 0,
  kAttribNormal = 1,
  kAttribUv = 2,
  kAttribModel0 = 3,    // 3..6: model matrix columns, per instance
  kAttribNormal0 = 7,   // 7..9: normal matrix columns, per instance
  kAttribReceive = 10,  // per instance: 1 receives shadows
  kAttribColor = 11,    // vertex colour, 8 bits a channel
};

extern const char* const kShadowVertexShader;
extern const char* const kShadowFragmentShader;
extern const char* const kDepthVertexShader;
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
extern const char* const kResolveVertexShader;
extern const char* const kCopyFragmentShader;
extern const char* const kFilterFragmentShader;
extern const char* const kOverlayVertexShader;
extern const char* const kOverlayFragmentShader;

/// Compiles and links a program; returns 0 and fills `error` (with the driver's log) on failure.
GLuint BuildProgram(const char* vertex, const char* fragment, const char* name, std::string& error);

}  // namespace engine::render
