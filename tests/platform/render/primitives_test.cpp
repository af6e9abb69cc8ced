#include "platform/render/primitives.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::render {
namespace {

struct Case {
  const char* name;
  MeshData (*make)();
  size_t vertices;
  size_t triangles;
  Vec3 min, max;
};

MeshData Cyl8() {
  return MakeCylinder(8);
}
MeshData Sphere4x8() {
  return MakeSphere(4, 8);
}
MeshData Plane2() {
  return MakePlane(2);
}
MeshData Cone8() {
  return MakeCone(8);
}

// Counts follow from the tessellation: seams duplicate a column, caps have a centre and a
// closed ring, the sphere's pole quads lose their collapsed triangle, the cone gets a tip per side.
const Case kCases[] = {
    {"box", MakeBox, 24, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"cylinder", Cyl8, 18 + 2 * 10, 16 + 2 * 8, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"sphere", Sphere4x8, 5 * 9, 4 * 8 * 2 - 2 * 8, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"plane", Plane2, 9, 8, {-5, 0, -5}, {5, 0, 5}},
    {"quad", MakeQuad, 4, 2, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    {"cone", Cone8, 8 * 3 + 10, 8 + 8, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
};

TEST(Primitives, CountsBoundsAndOutwardFaces) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MeshData m = c.make();
    EXPECT_EQ(m.vertices.size(), c.vertices);
    EXPECT_EQ(m.TriangleCount(), c.triangles);
    Bounds b = m.ComputeBounds();
    for (float d : {b.min.x - c.min.x, b.min.y - c.min.y, b.min.z - c.min.z, b.max.x - c.max.x,
                    b.max.y - c.max.y, b.max.z - c.max.z}) {
      EXPECT_NEAR(d, 0.0f, 1e-4f);
    }
    for (const Vertex& v : m.vertices) EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-4f);
    // Every triangle must face where its normals point, or back-face culling eats it.
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      ASSERT_LT(m.indices[t + 2], m.vertices.size());
      const Vertex& a = m.vertices[m.indices[t]];
      const Vertex& b2 = m.vertices[m.indices[t + 1]];
      const Vertex& c2 = m.vertices[m.indices[t + 2]];
      Vec3 face = Cross(b2.position - a.position, c2.position - a.position);
      EXPECT_GT(Dot(face, a.normal + b2.normal + c2.normal), 0.0f) << "triangle " << t / 3;
    }
  }
}

TEST(Primitives, ClosedShapesPointNormalsAwayFromTheirCentre) {
  for (MeshData m : {MakeBox(), MakeSphere(), MakeCylinder(), MakeCone()}) {
    for (const Vertex& v : m.vertices) {
      // Cap centres sit on the axis; their normal still points away along y.
      Vec3 out = v.position.SqrLength() > 1e-8f ? v.position : v.normal;
      EXPECT_GT(Dot(out, v.normal), 0.0f);
    }
  }
}

TEST(Primitives, QuadFacesACameraLookingAlongPositiveZ) {
  MeshData q = MakeQuad();
  for (const Vertex& v : q.vertices) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
  // The bottom-left corner as that camera sees it carries uv (0, 0).
  for (const Vertex& v : q.vertices) {
    EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
    EXPECT_FLOAT_EQ(v.uv.y, v.position.y + 0.5f);
  }
}

TEST(Primitives, NamesParseAndRefuseUnknown) {
  PrimitiveType t{};
  EXPECT_TRUE(ParsePrimitiveType("Cube", t));
  EXPECT_EQ(t, PrimitiveType::Box);
  EXPECT_TRUE(ParsePrimitiveType("Cone", t));
  EXPECT_EQ(t, PrimitiveType::Cone);
  EXPECT_FALSE(ParsePrimitiveType("cube", t));
  EXPECT_FALSE(ParsePrimitiveType("", t));
}

}  // namespace
}  // namespace engine::render
