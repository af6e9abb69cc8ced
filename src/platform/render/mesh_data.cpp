/*
 * Finds the box around a mesh from its vertices alone, without looking at the indices.
 */
#include "platform/render/mesh_data.h"

namespace engine::render {

Bounds MeshData::ComputeBounds() const {
  if (vertices.empty()) return {};
  // Starting from a real vertex keeps the origin out of the box.
  Bounds b{vertices[0].position, vertices[0].position};
  for (const Vertex& v : vertices) {
    b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y),
             std::min(b.min.z, v.position.z)};
    b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y),
             std::max(b.max.z, v.position.z)};
  }
  return b;
}

}  // namespace engine::render
