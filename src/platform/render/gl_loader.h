#pragma once
// Loading our GL entry points, without the GL headers (the OSMesa code includes its own gl.h,
// which does not mix with glcorearb.h in one file).
#include <string>

namespace engine::render::gl {

/// Looks a GL function up by name in the current context.
using ProcLoader = void* (*)(const char* name);

/// Loads every entry point with `loader`. Returns "" or the names that are missing.
std::string Load(ProcLoader loader);

}  // namespace engine::render::gl
