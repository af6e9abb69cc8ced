#include "platform/render/gl_driver_preload.h"

#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace engine::render {

namespace {

struct Preload {
  std::once_flag started;
  std::thread thread;
  std::string note;  // written by the thread, read after joining it

  ~Preload() {
    if (thread.joinable()) thread.join();
  }
};

Preload& State() {
  static Preload p;
  return p;
}

// Opened for good: the window opens the same files later and only raises their count. RTLD_NOW
// does every relocation here, on this thread, rather than on the first calls.
std::string Open(const std::string& file, void** handle) {
  *handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (*handle) return file;
  const char* slash = std::strrchr(file.c_str(), '/');
  return std::string("no ") + (slash ? slash + 1 : file.c_str());
}

std::string DirOf(void* handle) {
  link_map* map = nullptr;
  if (!handle || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return "";
  std::string path = map->l_name;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string LoadAll() {
  const auto start = std::chrono::steady_clock::now();
  void* handle = nullptr;
  std::string note = Open("libGL.so.1", &handle);
  // Another vendor's GLX library (a proprietary driver) does not use Mesa's files.
  const char* vendor = std::getenv("__GLX_VENDOR_LIBRARY_NAME");
  if (!vendor || !*vendor || std::strcmp(vendor, "mesa") == 0) {
    note += ", " + Open("libGLX_mesa.so.0", &handle);
    const std::string driver = MesaDriverPath(std::getenv("LIBGL_DRIVERS_PATH"), DirOf(handle));
    if (!driver.empty()) note += ", " + Open(driver, &handle);
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  char took[48];
  std::snprintf(took, sizeof took, " (%.0f ms, in the background)", ms);
  return note + took;
}

}  // namespace

std::string MesaDriverPath(const char* driversPath, const std::string& mesaGlxDir) {
  std::string dir;
  if (driversPath && *driversPath) {
    const char* colon = std::strchr(driversPath, ':');
    dir = colon ? std::string(driversPath, colon) : std::string(driversPath);
  }
  if (dir.empty() && !mesaGlxDir.empty()) dir = mesaGlxDir + "/dri";
  if (dir.empty()) return "";
  return dir + "/swrast_dri.so";
}

void StartGlDriverPreload() {
  Preload& p = State();
  std::call_once(p.started, [&p] { p.thread = std::thread([&p] { p.note = LoadAll(); }); });
}

std::string FinishGlDriverPreload() {
  Preload& p = State();
  if (p.thread.joinable()) p.thread.join();
  return p.note;
}

}  // namespace engine::render
