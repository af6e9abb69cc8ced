/*
 * Provides a software GL context that draws into plain memory, using a Mesa library opened at run
 * time. The first use looks up the needed functions and keeps the result, or the reason for
 * failure, for the whole process. Creating a context also makes it current and loads the GL entry
 * points from it, so a returned handle is ready for drawing. Builds without VH_HAVE_OSMESA get the
 * same functions, which just report failure.
 */
#include "platform/render/osmesa_context.h"

#include "platform/render/gl_loader.h"

#ifdef VH_HAVE_OSMESA
#include <GL/osmesa.h>
#include <dlfcn.h>
#endif

namespace engine::render {

#ifdef VH_HAVE_OSMESA

namespace {

// Mesa's off-screen library is opened only when a capture needs it: linked directly it brings
// its compiler (tens of megabytes) into every start of the game, windowed or headless.
struct OsMesaLibrary {
  // decltype takes the signatures from Mesa's header without referring to the symbols, so the
  // linker does not need the library.
  decltype(&OSMesaCreateContextAttribs) createContextAttribs = nullptr;
  decltype(&OSMesaMakeCurrent) makeCurrent = nullptr;
  decltype(&OSMesaGetProcAddress) getProcAddress = nullptr;
  decltype(&OSMesaDestroyContext) destroyContext = nullptr;
  std::string error;  // why it could not be opened; empty once it is
};

template <class F>
bool Resolve(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

// Opened once and kept: contexts made from it may live until the process ends.
const OsMesaLibrary& Library() {
  // A failure is remembered too: a library installed while the process runs is not noticed.
  static const OsMesaLibrary library = [] {
    OsMesaLibrary l;
    void* handle = nullptr;
    for (const char* name : {"libOSMesa.so.8", "libOSMesa.so.6", "libOSMesa.so"}) {
      // RTLD_LOCAL keeps Mesa's GL symbols from being used to resolve those of libraries loaded
      // later.
      if ((handle = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    }
    if (!handle) {
      l.error = "libOSMesa is not installed";
      return l;
    }
    if (!Resolve(handle, "OSMesaCreateContextAttribs", l.createContextAttribs) ||
        !Resolve(handle, "OSMesaMakeCurrent", l.makeCurrent) ||
        !Resolve(handle, "OSMesaGetProcAddress", l.getProcAddress) ||
        !Resolve(handle, "OSMesaDestroyContext", l.destroyContext)) {
      l.error = "libOSMesa lacks the functions of a 3.3 core context";
      l.createContextAttribs = nullptr;
    }
    return l;
  }();
  return library;
}

}  // namespace

struct OsMesaContext {
  OSMesaContext context = nullptr;
  // Four bytes for each of 16 by 16 pixels, matching the size and type given to makeCurrent.
  // OSMesa draws straight into this memory, so it lives in the same object as the context.
  unsigned char buffer[16 * 16 * 4] = {};
};

// May open the library. True means its functions were found, not that a context will be granted.
bool HaveOsMesa() {
  return Library().error.empty();
}

OsMesaContext* CreateOsMesaContext(std::string& error) {
  const OsMesaLibrary& lib = Library();
  if (!lib.error.empty()) {
    error = lib.error;
    return nullptr;
  }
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
  c->context = lib.createContextAttribs(attribs, nullptr);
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
  if (!Library().makeCurrent(c->context, c->buffer, GL_UNSIGNED_BYTE, 16, 16)) {
    error = "OSMesa cannot make its context current";
    return false;
  }
  // Entry points are loaded after the switch, from the library that owns the context. If loading
  // fails, the result is false although the context is already current.
  error = gl::Load(
      [](const char* name) { return reinterpret_cast<void*>(Library().getProcAddress(name)); });
  return error.empty();
}

void DestroyOsMesaContext(OsMesaContext* c) {
  if (!c) return;
  // The context goes first, while the buffer it draws into still exists.
  Library().destroyContext(c->context);
  delete c;
}

#else

struct OsMesaContext {};
bool HaveOsMesa() {
  return false;
}
// The null handle and this text let a caller treat such a build like a machine without the
// library.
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
