/*
 * Builds the vertex and index lists of the built-in shapes on the CPU. The Make functions append
 * vertices with AddVertex, or whole pieces with AddFace and AddCap, and join them by index. The
 * curved shapes and the plane leave winding to AddOutwardTriangle, which reads positions and
 * normals back from the mesh, so a triangle's vertices must be added before it. Scene code can go
 * from a name to a shape through ParsePrimitiveType and then MakePrimitive.
 */
#include "platform/render/primitives.h"

#include <cmath>

namespace engine::render {
namespace {

// Returns the new vertex's index, which stays valid because the mesh is only ever appended to
// here.
uint32_t AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.vertices.push_back({p, n, uv});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Emits the triangle so that it faces the way its vertex normals point; the curved shapes
// would otherwise need a hand-checked index order per ring.
void AddOutwardTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  // These references survive the insert below because it grows the index list, not the vertex
  // list.
  const Vertex& va = m.vertices[a];
  const Vertex& vb = m.vertices[b];
  const Vertex& vc = m.vertices[c];
  // The cross product's length is twice the triangle's area and its direction follows the index
  // order, so one value serves both the size test and the facing test.
  Vec3 face = Cross(vb.position - va.position, vc.position - va.position);
  if (face.SqrLength() < 1e-14f) return;  // collapsed at a pole or tip
  // Swapping two corners reverses the winding. The three normals are summed so that a single
  // tilted one on a coarse shape does not decide the side.
  if (Dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A face seen from outside: `right` and `up` as the viewer sees them, both half extents.
void AddFace(MeshData& m, Vec3 center, Vec3 right, Vec3 up) {
  // With right = +x and up = +y this gives -z, towards the viewer, and the index order below winds
  // clockwise from that side.
  Vec3 n = Cross(up, right).Normalized();
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  AddVertex(m, center - right - up, n, {0, 0});
  AddVertex(m, center + right - up, n, {1, 0});
  AddVertex(m, center + right + up, n, {1, 1});
  AddVertex(m, center - right + up, n, {0, 1});
  m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// The cap has its own vertices even where it meets a side wall, because the rim needs a vertical
// normal here and a sideways one there.
void AddCap(MeshData& m, float y, float radius, int segments, bool up) {
  Vec3 n = up ? Vec3::Up() : -Vec3::Up();
  uint32_t center = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(m.vertices.size());
  // The loop runs to `segments` inclusive, so the last rim vertex repeats the first and the
  // triangles below can use j + 1 without wrapping.
  for (int j = 0; j <= segments; ++j) {
    float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
    float c = std::cos(phi), s = std::sin(phi);
    AddVertex(m, {c * radius, y, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  for (int j = 0; j < segments; ++j)
    AddOutwardTriangle(m, center, first + static_cast<uint32_t>(j),
                       first + static_cast<uint32_t>(j + 1));
}

}  // namespace

// Corners are not shared between faces: 6 faces of 4 vertices keep the normals flat and give each
// face the full 0 to 1 texture range.
MeshData MakeBox() {
  MeshData m;
  const float h = 0.5f;
  AddFace(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0});   // front, facing -z
  AddFace(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0});   // back
  AddFace(m, {h, 0, 0}, {0, 0, h}, {0, h, 0});    // right
  AddFace(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0});  // left
  AddFace(m, {0, h, 0}, {h, 0, 0}, {0, 0, h});    // top
  AddFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h});  // bottom
  return m;
}

MeshData MakeCylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  const float r = 0.5f;
  // The closing column repeats the first position with u = 1. Reusing column 0 would run the
  // texture backwards across the last segment.
  for (int j = 0; j <= segments; ++j) {
    float u = static_cast<float>(j) / static_cast<float>(segments);
    float phi = 2.0f * kPi * u;
    Vec3 n{std::cos(phi), 0, std::sin(phi)};
    AddVertex(m, {n.x * r, -1, n.z * r}, n, {u, 0});
    AddVertex(m, {n.x * r, 1, n.z * r}, n, {u, 1});
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
    // Columns are stored as bottom, top pairs, so segment 1 uses vertices 2, 3, 4 and 5.
    uint32_t b0 = 2 * j, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    AddOutwardTriangle(m, b0, t0, t1);
    AddOutwardTriangle(m, b0, t1, b1);
  }
  AddCap(m, 1, r, segments, true);
  AddCap(m, -1, r, segments, false);
  return m;
}

// Rows run from the +y pole down, each with segments + 1 vertices. The defaults of 16 and 24 give
// 17 * 25 = 425 vertices and, with one triangle per pole cell dropped, 720 triangles.
MeshData MakeSphere(int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  MeshData m;
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (int i = 0; i <= rings; ++i) {
    float v = static_cast<float>(i) / static_cast<float>(rings);
    float theta = kPi * v;
    for (int j = 0; j <= segments; ++j) {
      float u = static_cast<float>(j) / static_cast<float>(segments);
      float phi = 2.0f * kPi * u;
      Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      AddVertex(m, n * 0.5f, n, {u, 1.0f - v});
    }
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(rings); ++i) {
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
      // In the top row a and b coincide, so the second triangle collapses and is dropped; in the
      // bottom row c and d do, so the first one is.
      AddOutwardTriangle(m, a, c, d);
      AddOutwardTriangle(m, a, d, b);
    }
  }
  return m;
}

MeshData MakePlane(int cells) {
  cells = std::max(cells, 1);
  MeshData m;
  const float size = 10.0f;
  // With 10 cells the step is 1 and the grid has 11 * 11 = 121 vertices, since a row needs one
  // more vertex than it has cells.
  const float step = size / static_cast<float>(cells);
  const uint32_t row = static_cast<uint32_t>(cells + 1);
  for (int i = 0; i <= cells; ++i) {
    for (int j = 0; j <= cells; ++j) {
      float x = -size / 2 + step * static_cast<float>(j);
      float z = -size / 2 + step * static_cast<float>(i);
      AddVertex(m, {x, 0, z}, Vec3::Up(),
                {static_cast<float>(j) / static_cast<float>(cells),
                 static_cast<float>(i) / static_cast<float>(cells)});
    }
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(cells); ++i) {
    for (uint32_t j = 0; j < static_cast<uint32_t>(cells); ++j) {
      uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
      AddOutwardTriangle(m, a, c, d);
      AddOutwardTriangle(m, a, d, b);
    }
  }
  return m;
}

MeshData MakeQuad() {
  MeshData m;
  AddFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0});
  return m;
}

MeshData MakeCone(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  const float r = 0.5f, h = 2.0f;
  // The slant normal leans up by radius/height; the tip gets one vertex per segment so each
  // side facet shades with its own mid-angle normal instead of a pinched average.
  for (int j = 0; j < segments; ++j) {
    float u0 = static_cast<float>(j) / static_cast<float>(segments);
    float u1 = static_cast<float>(j + 1) / static_cast<float>(segments);
    float p0 = 2.0f * kPi * u0, p1 = 2.0f * kPi * u1, pm = (p0 + p1) * 0.5f;
    Vec3 n0 = Vec3{std::cos(p0), r / h, std::sin(p0)}.Normalized();
    Vec3 n1 = Vec3{std::cos(p1), r / h, std::sin(p1)}.Normalized();
    Vec3 nm = Vec3{std::cos(pm), r / h, std::sin(pm)}.Normalized();
    uint32_t a = AddVertex(m, {std::cos(p0) * r, -1, std::sin(p0) * r}, n0, {u0, 0});
    uint32_t b = AddVertex(m, {std::cos(p1) * r, -1, std::sin(p1) * r}, n1, {u1, 0});
    uint32_t t = AddVertex(m, {0, 1, 0}, nm, {(u0 + u1) * 0.5f, 1});
    // The order a, t, b is provisional; the upward-leaning normals settle which way the facet
    // faces.
    AddOutwardTriangle(m, a, t, b);
  }
  AddCap(m, -1, r, segments, false);
  return m;
}

MeshData MakePrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box:
      return MakeBox();
    case PrimitiveType::Cylinder:
      return MakeCylinder();
    case PrimitiveType::Sphere:
      return MakeSphere();
    case PrimitiveType::Plane:
      return MakePlane();
    case PrimitiveType::Quad:
      return MakeQuad();
    case PrimitiveType::Cone:
      return MakeCone();
  }
  // Reached by a value outside the enumerators; the result is an empty mesh.
  return {};
}

// The match is exact and case-sensitive. `out` is written only on success, so a caller's default
// survives an unknown name.
bool ParsePrimitiveType(std::string_view name, PrimitiveType& out) {
  struct Entry {
    std::string_view name;
    PrimitiveType type;
  };
  static constexpr Entry kNames[] = {
      {"Box", PrimitiveType::Box},           {"Cube", PrimitiveType::Box},
      {"Cylinder", PrimitiveType::Cylinder}, {"Sphere", PrimitiveType::Sphere},
      {"Plane", PrimitiveType::Plane},       {"Quad", PrimitiveType::Quad},
      {"Cone", PrimitiveType::Cone},
  };
  for (const Entry& e : kNames) {
    if (e.name == name) {
      out = e.type;
      return true;
    }
  }
  return false;
}

}  // namespace engine::render
