#pragma once
// Geometry as the CPU builds it, before it goes to the GPU. Positions in metres, normals of unit
// length, texture coordinates with v = 0 at the bottom of the image.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace engine::render {

/// A vertex colour, 8 bits a channel; white leaves the material's colour as it is.
struct Rgba8 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Rgba8&) const = default;
};

/// One vertex: position, normal, texture coordinate and a colour that multiplies the material's.
struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Rgba8 color;
};

/// Axis-aligned box around a mesh, in the mesh's own space.
struct Bounds {
  Vec3 min;
  Vec3 max;
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
};

/// Indexed triangle list. Triangles wind clockwise when seen from the side their normal points
/// to (our world is left-handed, so Cross(b - a, c - a) is the outward normal).
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  size_t TriangleCount() const { return indices.size() / 3; }
  Bounds ComputeBounds() const;
};

}  // namespace engine::render
