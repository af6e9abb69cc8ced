/*
 * Brings up OpenGL through SDL in a fixed order: attributes, window, context, make current, then
 * function loading, which needs the current context. A failure after creation deletes the context
 * again, so the caller owns one only when the result is not null.
 */
#include "platform/render/gl_context.h"

#include "platform/render/gl_api.h"

namespace engine::render {

void RequestGlAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

SDL_GLContext CreateGlContext(SDL_Window* window, std::string& error) {
  SDL_GLContext ctx = SDL_GL_CreateContext(window);
  if (!ctx) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  if (SDL_GL_MakeCurrent(window, ctx) != 0) {
    // SDL's error text is copied before the context is deleted, since a later SDL call may replace
    // it.
    error = std::string("cannot make the OpenGL context current: ") + SDL_GetError();
    SDL_GL_DeleteContext(ctx);
    return nullptr;
  }
  std::string missing = gl::Load([](const char* name) { return SDL_GL_GetProcAddress(name); });
  if (!missing.empty()) {
    error = missing;
    SDL_GL_DeleteContext(ctx);
    return nullptr;
  }
  return ctx;
}

std::string DescribeGlContext() {
  // A null pointer here means no load has found glGetString yet.
  if (!gl::GetString) return "no OpenGL context";
  auto str = [](GLenum e) {
    const GLubyte* s = gl::GetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_RENDERER) + " | " + str(GL_VERSION);
}

}  // namespace engine::render
