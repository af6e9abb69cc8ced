// The glTF reader: what a model file becomes in our left-handed world, and every way a damaged
// or overreaching file is refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/render/gltf_reader.h"
#include "platform/render/matrices.h"

namespace engine::render {
namespace {

const std::string kFixture =
    std::string(VH_FIXTURES_DIR) + "/render/Resources/Models/TwoMaterials.glb";

// A file that can't be opened gives an empty vector, not an error. Edited reads at fixed offsets,
// so it needs the bytes of a whole .glb.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Copies the bytes because p need not be aligned for a uint32_t. The result is in host order,
// which matches glTF's little-endian fields on a little-endian machine.
uint32_t U32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Splits a .glb into its JSON and binary chunks, lets `edit` change the JSON and packs it again.
std::vector<uint8_t> Edited(const std::vector<uint8_t>& glb,
                            const std::function<void(nlohmann::json&)>& edit) {
  // The file header takes 12 bytes, then the JSON chunk has its length at 12, its type at 16 and
  // its text from 20.
  uint32_t jsonLen = U32(&glb[12]);
  nlohmann::json doc = nlohmann::json::parse(glb.begin() + 20, glb.begin() + 20 + jsonLen);
  // Skips the 8 bytes of length and type before the binary data, and takes the rest of the file as
  // that one chunk.
  std::vector<uint8_t> bin(glb.begin() + 20 + jsonLen + 8, glb.end());
  edit(doc);
  // Chunks must end on a multiple of 4 bytes, and JSON is padded with spaces: 10 characters become
  // 12.
  std::string text = doc.dump();
  while (text.size() % 4) text += ' ';
  // Leaves room for the file header, which is filled in last because the total length is known
  // only then.
  std::vector<uint8_t> out(12);
  auto put = [&out](uint32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
  };
  put(static_cast<uint32_t>(text.size()));
  out.insert(out.end(), {'J', 'S', 'O', 'N'});
  out.insert(out.end(), text.begin(), text.end());
  put(static_cast<uint32_t>(bin.size()));
  out.insert(out.end(), {'B', 'I', 'N', 0});
  out.insert(out.end(), bin.begin(), bin.end());
  std::memcpy(out.data(), "glTF", 4);
  uint32_t version = 2, total = static_cast<uint32_t>(out.size());
  std::memcpy(&out[4], &version, 4);
  std::memcpy(&out[8], &total, 4);
  return out;
}

// The first match wins, and -1 means none, so callers must check the result before using it as an
// index.
int NodeNamed(const GltfModel& m, const std::string& name) {
  for (size_t i = 0; i < m.nodes.size(); ++i)
    if (m.nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

void ExpectColor(Color c, float r, float g, float b, float tol = 0.01f) {
  EXPECT_NEAR(c.r, r, tol);
  EXPECT_NEAR(c.g, g, tol);
  EXPECT_NEAR(c.b, b, tol);
}

TEST(GltfReader, TheFixtureBecomesNodesMeshesMaterialsAndPictures) {
  GltfModel m;
  // The loader returns its error as text, so an empty string means success.
  ASSERT_EQ(LoadGlbFile(kFixture, m), "");
  ASSERT_EQ(m.roots.size(), 1u);
  const GltfNode& crate = m.nodes[static_cast<size_t>(m.roots[0])];
  EXPECT_EQ(crate.name, "Crate");
  int wheel = NodeNamed(m, "Wheel"), marker = NodeNamed(m, "Marker");
  ASSERT_GE(wheel, 0);
  ASSERT_GE(marker, 0);
  EXPECT_EQ(m.nodes[static_cast<size_t>(wheel)].parent, m.roots[0]);
  EXPECT_EQ(m.nodes[static_cast<size_t>(marker)].parent, wheel);
  Vec3 t = m.nodes[static_cast<size_t>(wheel)].translation;
  EXPECT_FLOAT_EQ(t.y, -1.5f);
  EXPECT_FLOAT_EQ(t.z, 2.0f);

  // The red half sits on the model's +x side, which is our -x.
  ASSERT_EQ(m.meshes[static_cast<size_t>(crate.mesh)].size(), 2u);
  const GltfPrimitive& red = m.meshes[static_cast<size_t>(crate.mesh)][0];
  // Mirroring negates x and so swaps the ends of the range: 0.2 to 1.8 in the file becomes -1.8 to
  // -0.2.
  Bounds b = red.mesh.ComputeBounds();
  EXPECT_NEAR(b.min.x, -1.8f, 1e-5f);
  EXPECT_NEAR(b.max.x, -0.2f, 1e-5f);

  ASSERT_EQ(m.materials.size(), 4u);
  // Factors are linear in the file and display values here: the generator's 0.9/0.1 come back.
  ExpectColor(m.materials[0].baseColor, 0.9f, 0.1f, 0.1f);
  EXPECT_TRUE(m.materials[0].unlit);
  EXPECT_EQ(m.materials[0].baseColorTexture, -1);
  ASSERT_EQ(m.materials[1].baseColorTexture, 0);
  const Image& pic = m.images[0];
  ASSERT_EQ(pic.width, 2);
  ASSERT_EQ(pic.height, 2);
  // Bottom row first: green, white, then the top row yellow, blue.
  EXPECT_EQ(pic.rgba[0], 20);
  // Four bytes a pixel and two pixels a row make 8 bytes a row: byte 8 is the red of the top row's
  // first pixel, and 14 the blue of its second.
  EXPECT_EQ(pic.rgba[1], 180);
  EXPECT_EQ(pic.rgba[8], 255);
  EXPECT_EQ(pic.rgba[9], 220);
  EXPECT_EQ(pic.rgba[14], 220);
  ExpectColor(m.materials[3].baseColor, 0, 0, 0);
  // 0.735 is the sRGB display value of a linear 0.5; 0 and 1 are the same in both scales.
  ExpectColor(m.materials[3].emissive, 1.0f, 0.735f, 0.0f);
  EXPECT_FALSE(m.materials[3].unlit);

  const GltfPrimitive& paint = m.meshes[static_cast<size_t>(m.nodes[wheel].mesh)][0];
  EXPECT_EQ(paint.mesh.vertices[0].color, (Rgba8{255, 0, 255, 255}));
  EXPECT_EQ(red.mesh.vertices[0].color, Rgba8{});  // no COLOR_0: white
}

TEST(GltfReader, MirroredTrianglesStillWindClockwiseAroundTheirOutwardNormals) {
  GltfModel m;
  ASSERT_EQ(LoadGlbFile(kFixture, m), "");
  size_t checked = 0;
  for (const auto& mesh : m.meshes) {
    for (const GltfPrimitive& p : mesh) {
      const MeshData& d = p.mesh;
      for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        const Vertex &a = d.vertices[d.indices[i]], &b = d.vertices[d.indices[i + 1]],
                     &c = d.vertices[d.indices[i + 2]];
        // Mirroring one axis turns each triangle's winding round, so the reader has to reorder the
        // indices as well. For corners (0,0,0), (0,1,0), (1,0,0) the cross product is (0,0,-1),
        // towards a viewer at -z who sees them run clockwise. A triangle without area gives 0 and
        // fails too.
        Vec3 face = Cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(Dot(face, a.normal), 0) << "triangle " << i / 3 << " faces inward";
        ++checked;
      }
    }
  }
  // Keeps the test from passing on a model whose meshes hold few triangles or none.
  EXPECT_GT(checked, 40u);
  // The picture keeps its orientation: uv (0, 0) of the file is the top-left, our v = 1.
  const MeshData& checker = m.meshes[0][1].mesh;
  // Exact comparison works here because flipping v turns 0 into exactly 1.
  bool sawTopLeft = false;
  for (const Vertex& v : checker.vertices) sawTopLeft |= v.uv.x == 0 && v.uv.y == 1;
  EXPECT_TRUE(sawTopLeft);
}

TEST(GltfReader, NodeRotationsAndMatricesMirrorAlike) {
  const auto glb = ReadBytes(kFixture);
  // A quarter turn about glTF's +y takes its +x to -z; mirrored, our -x must go to -z too.
  const float h = 0.70710678f;
  // glTF stores a quaternion as x, y, z, w; h is the sine and cosine of 45 degrees, half of the
  // quarter turn.
  auto turned = Edited(glb, [&](nlohmann::json& d) {
    d["nodes"][1]["rotation"] = {0, h, 0, h};
    d["nodes"][1]["translation"] = {1, 2, 3};
  });
  auto matrix = Edited(glb, [&](nlohmann::json& d) {
    // A glTF node has either a matrix or separate translation, rotation and scale, so the
    // translation must go before the matrix is set.
    d["nodes"][1].erase("translation");
    // Column-major: x -> -z, y -> y, z -> x, then the translation.
    d["nodes"][1]["matrix"] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 2, 3, 1};
  });
  for (const auto* bytes : {&turned, &matrix}) {
    GltfModel m;
    ASSERT_EQ(ParseGlb(bytes->data(), bytes->size(), m), "");
    const GltfNode& n = m.nodes[1];
    Mat4 trs = ComposeTrs(n.translation, n.rotation, n.scale);
    // The point is the file's (1, 0, 0) mirrored. There the turn gives (0, 0, -1) and the
    // translation (1, 2, 2), which mirrors to (-1, 2, 2).
    Vec3 p = TransformPoint(trs, {-1, 0, 0});
    EXPECT_NEAR(p.x, -1, 1e-5f);  // the translation (1, 2, 3) mirrored
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(p.z, 3 - 1, 1e-5f);
  }
}

TEST(GltfReader, DamagedOrOverreachingFilesAreRefusedWhole) {
  const auto glb = ReadBytes(kFixture);
  ASSERT_FALSE(glb.empty());
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> edit;
    // A part of the expected error text, so a file refused for some other reason doesn't pass the
    // case.
    const char* reason;
  };
  const Case cases[] = {
      {"accessor past its view", [](nlohmann::json& d) { d["accessors"][0]["count"] = 100000; },
       "runs past"},
      {"index past the vertices",
       [](nlohmann::json& d) {
         // All three are cut to the same count, so the vertex data still agree with each other and
         // it is the indices that point too far.
         for (int a : {0, 1, 2}) d["accessors"][a]["count"] = 3;
       },
       "past the vertices"},
      {"child that is no node", [](nlohmann::json& d) { d["nodes"][2]["children"] = {99}; },
       "no node"},
      {"child of two nodes",
       [](nlohmann::json& d) {
         // One of these two nodes already hangs under the other, so it would get a second parent.
         d["nodes"][2]["children"] = {0, 1};
       },
       "two nodes"},
      {"loop back to the root", [](nlohmann::json& d) { d["nodes"][0]["children"] = {2}; },
       "also a child"},
      {"material that is not there",
       [](nlohmann::json& d) { d["meshes"][0]["primitives"][0]["material"] = 42; }, "material"},
      {"outside buffer",
       [](nlohmann::json& d) {
         // No accessor uses the added buffer; naming a uri is enough for the refusal.
         d["buffers"].push_back({{"byteLength", 16}, {"uri", "../../secret.bin"}});
       },
       "outside file"},
      {"sparse accessor",
       [](nlohmann::json& d) {
         d["accessors"][0]["sparse"] = {{"count", 1},
                                        {"indices", {{"bufferView", 0}, {"componentType", 5125}}},
                                        {"values", {{"bufferView", 0}}}};
       },
       "sparse"},
  };
  for (const Case& c : cases) {
    // Each case edits the intact bytes afresh, so a file holds just the one fault.
    auto bytes = Edited(glb, c.edit);
    GltfModel m;
    std::string err = ParseGlb(bytes.data(), bytes.size(), m);
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
    EXPECT_TRUE(m.nodes.empty() && m.meshes.empty()) << c.what << ": half a model kept";
  }

  GltfModel m;
  // The header still gives the full length, but only half of the bytes are there.
  std::vector<uint8_t> cut(glb.begin(), glb.begin() + static_cast<long>(glb.size() / 2));
  EXPECT_NE(ParseGlb(cut.data(), cut.size(), m), "");
  const char text[] = "{\"asset\":{\"version\":\"2.0\"}}";
  EXPECT_NE(
      ParseGlb(reinterpret_cast<const uint8_t*>(text), sizeof text, m).find("not a binary glTF"),
      std::string::npos);
  GltfLimits tight;
  // The same bytes load under the default limits, so only the lowered limit can cause this
  // refusal.
  tight.maxVertices = 30;
  EXPECT_NE(ParseGlb(glb.data(), glb.size(), m, tight).find("too many"), std::string::npos);
  EXPECT_NE(LoadGlbFile("/nonexistent/x.glb", m).find("/nonexistent/x.glb"), std::string::npos);
}

}  // namespace
}  // namespace engine::render
