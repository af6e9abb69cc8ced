/*
 * Holds the single definition of each GL function pointer and fills them all in one pass, carrying
 * on past a null lookup so the returned text lists every missing name.
 */
#include "platform/render/gl_api.h"

namespace engine::render::gl {

#define VH_GL_DEFINE(type, name, symbol) type name = nullptr;
VH_GL_FUNCTIONS(VH_GL_DEFINE)
#undef VH_GL_DEFINE

std::string Load(ProcLoader loader) {
  std::string missing;
#define VH_GL_LOAD(type, name, symbol)           \
  name = reinterpret_cast<type>(loader(symbol)); \
  if (!name) missing += missing.empty() ? symbol : ", " symbol;
  VH_GL_FUNCTIONS(VH_GL_LOAD)
#undef VH_GL_LOAD
  return missing.empty() ? missing : "missing OpenGL functions: " + missing;
}

}  // namespace engine::render::gl
