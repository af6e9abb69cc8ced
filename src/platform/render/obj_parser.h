#pragma once
// Reads Wavefront OBJ text (positions, texture coordinates, normals, polygon faces). Model files
// come from outside tools, so every number and index is checked and a bad file is refused whole
// with an error naming the line, never half-loaded.
#include <string>
#include <string_view>

#include "platform/render/mesh_data.h"

namespace engine::render {

/// Limits that keep a hostile or broken file from eating the machine.
struct ObjLimits {
  size_t maxBytes = 64u << 20;    ///< whole file
  size_t maxVertices = 4u << 20;  ///< output vertices after de-duplication
  size_t maxFaceCorners = 64;     ///< corners of one polygon
  size_t maxLineLength = 4096;    ///< characters in one line
};

/// Parses OBJ text into `out`. OBJ is right-handed with counter-clockwise front faces; we mirror
/// x and reverse the winding so a model looks the same in our left-handed world. Faces without
/// normals get flat face normals. Returns an empty string on success, else "line N: what".
std::string ParseObj(std::string_view text, MeshData& out, const ObjLimits& limits = {});

/// Reads and parses an OBJ file; the error names the file.
std::string LoadObjFile(const std::string& path, MeshData& out, const ObjLimits& limits = {});

}  // namespace engine::render
