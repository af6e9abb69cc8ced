/*
 * Feeds small OBJ texts to the parser and checks the resulting mesh or the exact error. An empty
 * string means success; syntax and index errors carry a 1-based line number. Geometry is judged
 * through triangle winding, because the parser mirrors x and must reverse the corner order to
 * match.
 */
#include "platform/render/obj_parser.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

// Computes the normal from the winding alone, ignoring stored normals; swapping two corners flips
// its sign, so a dot product with the stored normal exposes a wrong order.
Vec3 FaceNormal(const MeshData& m, size_t tri) {
  const Vec3& a = m.vertices[m.indices[tri * 3]].position;
  const Vec3& b = m.vertices[m.indices[tri * 3 + 1]].position;
  const Vec3& c = m.vertices[m.indices[tri * 3 + 2]].position;
  return Cross(b - a, c - a).Normalized();
}

TEST(ObjParser, ReadsQuadWithSharedCornersAndMirrorsIntoOurWorld) {
  // A unit quad in a right-handed file, facing the file's +z (towards its viewer).
  const char* text =
      "# exported quad\n"
      "o Quad\n"
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\r\n"
      "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
      "vn 0 0 1\n"
      "usemtl Paint\n"
      "f 1/1/1 2/2/1 3/3/1 4/4/1\n";
  MeshData m;
  ASSERT_EQ(ParseObj(text, m), "");
  // The two triangles have six corners, but the repeated position/uv/normal triples collapse to
  // four vertices.
  EXPECT_EQ(m.vertices.size(), 4u);
  EXPECT_EQ(m.TriangleCount(), 2u);
  EXPECT_FLOAT_EQ(m.vertices[1].position.x, -1.0f);  // x mirrored
  EXPECT_FLOAT_EQ(m.vertices[2].uv.y, 1.0f);
  for (size_t t = 0; t < m.TriangleCount(); ++t) {
    // Winding reversed with the mirror, so faces still face along their normals.
    EXPECT_GT(Dot(FaceNormal(m, t), m.vertices[m.indices[t * 3]].normal), 0.99f);
  }
}

TEST(ObjParser, NegativeIndicesAndMissingNormalsGiveFlatNormals) {
  const char* text =
      "v 0 0 0\nv 1 0 0\nv 0 0 1\n"
      "f -3 -2 -1\n"
      "v 0 1 0\n"
      "f 1//  2 4\n";
  // Negative indices count back from the positions read so far: with three read, -3 -2 -1 mean 1 2
  // 3, and the later fourth position does not shift them. The second face leaves its texture and
  // normal fields empty after the slashes.
  MeshData m;
  ASSERT_EQ(ParseObj(text, m), "");
  ASSERT_EQ(m.TriangleCount(), 2u);
  for (size_t t = 0; t < 2; ++t) {
    Vec3 n = m.vertices[m.indices[t * 3]].normal;
    EXPECT_NEAR(n.Length(), 1.0f, 1e-5f);
    EXPECT_GT(Dot(FaceNormal(m, t), n), 0.99f);
  }
  // Two faces with different flat normals do not share a vertex even at a shared position.
  EXPECT_EQ(m.vertices.size(), 6u);
}

TEST(ObjParser, RefusesMalformedInputNamingTheLine) {
  struct Bad {
    const char* text;
    const char* error;
  };
  const Bad cases[] = {
      {"v 0 0\n", "line 1: bad number in 'v'"},
      {"v 0 0 x\n", "line 1: bad number in 'v'"},
      {"v 0 0 nan\n", "line 1: bad number in 'v'"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "line 4: position index out of range"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "line 4: position index out of range"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -4\n", "line 4: position index out of range"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2 3\n", "line 4: texture index out of range"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//9 2 3\n", "line 4: normal index out of range"},
      {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: face needs at least 3 corners"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3x\n", "line 4: position index out of range"},
      {"v 1 2 3\n", "no faces"},
      {"", "no faces"},
  };
  for (const Bad& b : cases) {
    MeshData m;
    // Starts with a leftover vertex, so the emptiness check below proves that a failed parse
    // clears the mesh.
    m.vertices.resize(1);
    EXPECT_EQ(ParseObj(b.text, m), b.error) << b.text;
    EXPECT_TRUE(m.vertices.empty() && m.indices.empty()) << "nothing half-loaded: " << b.text;
  }
}

TEST(ObjParser, EnforcesLimits) {
  std::string tri = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  ObjLimits small;
  small.maxBytes = 10;
  MeshData m;
  EXPECT_NE(ParseObj(tri, m, small).find("larger than"), std::string::npos);

  ObjLimits twoVerts;
  twoVerts.maxVertices = 2;
  EXPECT_EQ(ParseObj(tri, m, twoVerts), "line 4: too many vertices");

  ObjLimits corners;
  corners.maxFaceCorners = 3;
  EXPECT_EQ(ParseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3 4\n", m, corners),
            "line 5: face has too many corners");

  // The length limit covers comment lines too, even though their content is ignored.
  EXPECT_EQ(ParseObj("# " + std::string(5000, 'x') + "\n" + tri, m), "line 1: line too long");
}

TEST(ObjParser, LoadFileNamesTheFile) {
  MeshData m;
  EXPECT_EQ(LoadObjFile("/nonexistent/model.obj", m), "/nonexistent/model.obj: cannot open the file: No such file or directory");
}

}  // namespace
}  // namespace engine::render
