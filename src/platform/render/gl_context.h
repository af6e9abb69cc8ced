#pragma once
// Shared by Window and OffscreenContext: asks SDL for an OpenGL 3.3 core context on a window
// and loads our entry points from it.
#include <SDL.h>

#include <string>

namespace engine::render {

/// Sets the context attributes we need; call before creating the window.
void RequestGlAttributes();
/// Creates and makes current a 3.3 core context on `window`; null and `error` on failure.
SDL_GLContext CreateGlContext(SDL_Window* window, std::string& error);
/// "renderer | version" of the current context, for logs.
std::string DescribeGlContext();

}  // namespace engine::render
