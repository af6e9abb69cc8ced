#include "platform/render/osmesa_context.h"

#include "platform/render/gl_loader.h"

#ifdef VH_HAVE_OSMESA
#include <GL/osmesa.h>
#endif

namespace engine::render {

#ifdef VH_HAVE_OSMESA

struct OsMesaContext {
  OSMesaContext context = nullptr;
  unsigned char buffer[16 * 16 * 4] = {};
};

bool HaveOsMesa() {
  return true;
}

OsMesaContext* CreateOsMesaContext(std::string& error) {
  const int attribs[] = {OSMESA_FORMAT,
                         OSMESA_RGBA,
                         OSMESA_DEPTH_BITS,
                         24,
                         OSMESA_PROFILE,
                         OSMESA_CORE_PROFILE,
                         OSMESA_CONTEXT_MAJOR_VERSION,
                         3,
                         OSMESA_CONTEXT_MINOR_VERSION,
                         3,
                         0};
  auto* c = new OsMesaContext();
  c->context = OSMesaCreateContextAttribs(attribs, nullptr);
  if (!c->context) {
    error = "OSMesa refused a 3.3 core context";
    delete c;
    return nullptr;
  }
  if (!MakeOsMesaCurrent(c, error)) {
    DestroyOsMesaContext(c);
    return nullptr;
  }
  return c;
}

bool MakeOsMesaCurrent(OsMesaContext* c, std::string& error) {
  if (!OSMesaMakeCurrent(c->context, c->buffer, GL_UNSIGNED_BYTE, 16, 16)) {
    error = "OSMesa cannot make its context current";
    return false;
  }
  error = gl::Load(
      [](const char* name) { return reinterpret_cast<void*>(OSMesaGetProcAddress(name)); });
  return error.empty();
}

void DestroyOsMesaContext(OsMesaContext* c) {
  if (!c) return;
  OSMesaDestroyContext(c->context);
  delete c;
}

#else

struct OsMesaContext {};
bool HaveOsMesa() {
  return false;
}
OsMesaContext* CreateOsMesaContext(std::string& error) {
  error = "built without OSMesa";
  return nullptr;
}
bool MakeOsMesaCurrent(OsMesaContext*, std::string& error) {
  error = "built without OSMesa";
  return false;
}
void DestroyOsMesaContext(OsMesaContext*) {}

#endif

}  // namespace engine::render
