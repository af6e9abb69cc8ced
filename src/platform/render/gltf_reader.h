#pragma once
// Reads glTF 2.0 binary models (.glb) into plain data: the node tree with each node's own
// placement, the meshes (one MeshData per primitive), the materials and the decoded pictures.
// glTF is right-handed (y up, +z towards the viewer); like the OBJ reader we mirror x and reverse
// the winding, so a model looks as it did in its tool and its +z front becomes our +z forward.
// Model files come from outside the code, so every index, count and byte range is checked and a
// bad file is refused whole with one reason. Buffers and pictures must be inside the file (or
// data: URIs); a model never makes us read another file.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/image.h"
#include "platform/render/mesh_data.h"

namespace engine::render {

/// A glTF material as our renderer understands it. Colours are display values: glTF's linear
/// factors are converted on reading.
struct GltfMaterial {
  std::string name;
  Color baseColor = Color::White();
  int baseColorTexture = -1;  ///< index into GltfModel::images, -1 none
  Color emissive = Color::Black();
  int emissiveTexture = -1;
  bool blend = false;  ///< alphaMode BLEND: drawn transparent
  bool doubleSided = false;
  bool unlit = false;  ///< KHR_materials_unlit
  float metallic = 1.0f;
  float roughness = 1.0f;
};

/// One primitive of a mesh: triangles in the node's own frame and the material they use.
struct GltfPrimitive {
  MeshData mesh;
  int material = -1;  ///< index into GltfModel::materials, -1 the default material
};

struct GltfNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  // Placement in the parent's frame, already in our left-handed world.
  Vec3 translation;
  Quat rotation;
  Vec3 scale = Vec3::One();
  int mesh = -1;  ///< index into GltfModel::meshes
};

struct GltfModel {
  std::vector<GltfNode> nodes;
  std::vector<int> roots;  ///< the root nodes of the file's default scene, in file order
  std::vector<std::vector<GltfPrimitive>> meshes;
  std::vector<GltfMaterial> materials;
  std::vector<Image> images;  ///< one per glTF texture, bottom row first (v = 0 at the bottom)
};

/// Limits that keep a hostile or broken file from eating the machine.
struct GltfLimits {
  size_t maxBytes = 64u << 20;    ///< whole file
  size_t maxVertices = 4u << 20;  ///< all primitives together
  size_t maxNodes = 4096;
  size_t maxDepth = 64;  ///< of the node tree
};

/// Parses the bytes of a .glb file. Returns "" or the reason it was refused.
std::string ParseGlb(const uint8_t* data, size_t size, GltfModel& out,
                     const GltfLimits& limits = {});
/// Reads and parses a .glb file; the error names the file.
std::string LoadGlbFile(const std::string& path, GltfModel& out, const GltfLimits& limits = {});

}  // namespace engine::render
