#pragma once
// Mesa's off-screen library as the last way to a GL context: no display, no EGL, pure software.
// Kept apart because its gl.h does not mix with glcorearb.h.
#include <string>

namespace engine::render {

/// An OSMesa 3.3 core context drawing into a tiny buffer (frames go to the renderer's own
/// framebuffer anyway). Opaque handle; null when OSMesa is missing or refuses.
struct OsMesaContext;

OsMesaContext* CreateOsMesaContext(std::string& error);
/// Makes it current and loads our entry points from it.
bool MakeOsMesaCurrent(OsMesaContext* context, std::string& error);
void DestroyOsMesaContext(OsMesaContext* context);
/// False when the build has no OSMesa or the machine lacks its library (opened on first use).
bool HaveOsMesa();

}  // namespace engine::render
