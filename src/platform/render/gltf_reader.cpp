/*
 * Turns a self-contained .glb into the engine's own meshes, materials, images and node tree.
 * LoadGlbFile reads the bytes and ParseGlb hands them to tinygltf, whose callbacks decode pictures
 * with our reader and refuse outside files. Convert then walks the parsed model, checking every
 * index and byte range it follows, since the file's numbers may be wrong. Along the way geometry
 * and placements are mirrored in x and colours become display values. Errors travel up as text,
 * with "" for success, each level adding where it happened; ParseGlb empties the result when
 * conversion fails.
 */
#include "platform/render/gltf_reader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace engine::render {
namespace {

// glTF colour factors and vertex colours are linear; our materials hold display values.
float LinearToDisplay(float c) {
  // Clamping comes first, so factors above 1 end up as full brightness. The rest is the sRGB
  // curve, straight near black and a power above it: 0.002 gives about 0.026, and 0.5 gives about
  // 0.735.
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

Color DisplayColor(const std::vector<double>& f, Color fallback) {
  // Fewer than three numbers cannot be a colour, so the caller's default is used. Alpha is
  // coverage, not light, so it is clamped but not put through the curve, and is 1 when absent.
  if (f.size() < 3) return fallback;
  float a = f.size() >= 4 ? std::clamp(static_cast<float>(f[3]), 0.0f, 1.0f) : 1.0f;
  return Color(LinearToDisplay(static_cast<float>(f[0])), LinearToDisplay(static_cast<float>(f[1])),
               LinearToDisplay(static_cast<float>(f[2])), a);
}

// Pictures are decoded by our own image reader (its size limit applies), bottom row first.
bool DecodePicture(tinygltf::Image* image, const int index, std::string* err, std::string*, int,
                   int, const unsigned char* bytes, int size, void*) {
  Image img;
  // A negative size becomes 0 here; cast directly to size_t it would turn into a huge length.
  std::string why = DecodeImage(bytes, static_cast<size_t>(std::max(size, 0)), img);
  if (!why.empty()) {
    if (err) *err += "image " + std::to_string(index) + ": " + why;
    return false;
  }
  image->width = img.width;
  image->height = img.height;
  // The layout is always RGBA with 8 bits each, whatever the file held. Convert relies on it when
  // it compares the pixel count times 4 with the byte count.
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image = std::move(img.rgba);
  return true;
}

// A model never reaches outside its own file: every outside file "exists" so that reading it
// fails with our reason rather than a search of the disk.
bool AnyFile(const std::string&, void*) {
  return true;
}
std::string SamePath(const std::string& p, void*) {
  return p;
}
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "refers to the outside file '" + path + "'; models must be self-contained .glb";
  return false;
}
bool NoWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "models are never written";
  return false;
}

// A typed window on an accessor's bytes, its range checked against the buffer.
struct Elements {
  // Stays null for an accessor without elements. Get and Index check nothing themselves, so
  // callers must keep i below count and c below components.
  const uint8_t* base = nullptr;
  size_t stride = 0;
  size_t count = 0;
  int components = 0;
  int componentType = 0;
  bool normalized = false;

  // Reads one component as a float. Values are copied out with memcpy because the bytes may not be
  // aligned for their type. NaN and infinity become 0, which keeps them out of positions and
  // bounds. Normalized integers are scaled to 0..1 or -1..1; types not listed, such as unsigned
  // int, read as 0.
  float Get(size_t i, int c) const {
    const uint8_t* p = base + i * stride;
    switch (componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p + c * 4, 4);
        return std::isfinite(f) ? f : 0.0f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
        float v = p[c];
        return normalized ? v / 255.0f : v;
      }
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        float v = static_cast<int8_t>(p[c]);
        // Signed bytes reach -128, and -128 / 127 is about -1.008, hence the floor at -1. Shorts
        // need the same below.
        return normalized ? std::max(v / 127.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t u;
        std::memcpy(&u, p + c * 2, 2);
        return normalized ? u / 65535.0f : static_cast<float>(u);
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t s;
        std::memcpy(&s, p + c * 2, 2);
        return normalized ? std::max(s / 32767.0f, -1.0f) : static_cast<float>(s);
      }
      default:
        return 0.0f;
    }
  }
  // Reads a vertex index exactly, as a float could not hold every 32-bit value. The default case
  // takes four bytes, so ReadPrimitive lets only the three unsigned types get here.
  uint32_t Index(size_t i) const {
    const uint8_t* p = base + i * stride;
    switch (componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return p[0];
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t u;
        std::memcpy(&u, p, 2);
        return u;
      }
      default: {
        uint32_t u;
        std::memcpy(&u, p, 4);
        return u;
      }
    }
  }
};

int ComponentBytes(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      // Zero marks a type we do not read; ReadAccessor refuses it.
      return 0;
  }
}

int ComponentsOf(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR:
      return 1;
    case TINYGLTF_TYPE_VEC2:
      return 2;
    case TINYGLTF_TYPE_VEC3:
      return 3;
    case TINYGLTF_TYPE_VEC4:
      return 4;
    // Matrix types end here. Callers ask for at least one component, so 0 never passes the range
    // test.
    default:
      return 0;
  }
}

// Checks an accessor, its buffer view and its buffer in turn, and sets the base pointer only once
// the last element is known to fit. The window points into the model's buffer without copying, so
// the model must outlive it.
std::string ReadAccessor(const tinygltf::Model& m, int index, int minComponents, int maxComponents,
                         size_t maxCount, Elements& out) {
  const std::string what = "accessor " + std::to_string(index);
  if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) return what + " is missing";
  const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
  if (a.sparse.isSparse) return what + " is sparse, which we do not read";
  const int comps = ComponentsOf(a.type);
  const int bytes = ComponentBytes(a.componentType);
  if (comps < minComponents || comps > maxComponents || bytes == 0)
    return what + " has the wrong type for its use";
  if (a.count > maxCount) return what + " has too many elements";
  out = {};
  out.count = a.count;
  out.components = comps;
  out.componentType = a.componentType;
  out.normalized = a.normalized;
  // An empty accessor is valid and needs no buffer view. Leaving here also keeps count - 1 below
  // from wrapping round.
  if (a.count == 0) return "";
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size())
    return what + " has no buffer view";
  const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
  if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size())
    return what + ": its buffer view names no buffer";
  const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
  // Comparing against what is left, rather than adding offset and length, avoids an overflow that
  // could make a bad range look small. The offset test must come first so the subtraction cannot
  // wrap.
  if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
    return what + ": its buffer view runs past the buffer";
  const size_t element = static_cast<size_t>(comps) * static_cast<size_t>(bytes);
  // A byteStride of 0 means the elements are packed one after another.
  const size_t stride = v.byteStride ? v.byteStride : element;
  if (stride < element) return what + ": its stride is smaller than an element";
  if (a.byteOffset > v.byteLength) return what + " starts past its buffer view";
  const size_t room = v.byteLength - a.byteOffset;
  // The last element needs only its own size, not a full stride. With 12-byte elements, stride 16
  // and count 3, the data ends at 2 * 16 + 12 = 44: room 44 gives (44 - 12) / 16 = 2 and passes,
  // while 43 gives 1 and fails. Dividing avoids overflow from a huge count.
  if (element > room || (a.count - 1) > (room - element) / stride)
    return what + " runs past its buffer view";
  out.base = data.data() + v.byteOffset + a.byteOffset;
  out.stride = stride;
  return "";
}

// Our world is glTF's mirrored in x: points and normals flip x, rotations keep their x part and
// turn the other way about y and z.
Vec3 Mirror(Vec3 v) {
  return {-v.x, v.y, v.z};
}

// Expects unit, perpendicular, right-handed columns, which ReadPlacement prepares. Each branch
// derives the largest safe component first, so the division by s is never by something near 0. A
// half turn about x has trace -1 and takes the second branch: s = 4 and q = (1, 0, 0, 0).
Quat QuatFromBasis(Vec3 x, Vec3 y, Vec3 z) {
  // Columns x, y, z of a rotation matrix.
  float trace = x.x + y.y + z.z;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
  } else if (x.x > y.y && x.x > z.z) {
    float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2;
    q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
  } else if (y.y > z.z) {
    float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2;
    q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
  } else {
    float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2;
    q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
  }
  return q.Normalized();
}

// A node has either a matrix or separate parts; the matrix wins if it is there. Parts that are
// absent leave the node's defaults alone, and numbers that are not finite become 0.
void ReadPlacement(const tinygltf::Node& n, GltfNode& out) {
  auto f = [](double d) { return std::isfinite(d) ? static_cast<float>(d) : 0.0f; };
  if (n.matrix.size() == 16) {
    const std::vector<double>& a = n.matrix;  // column-major
    Vec3 x(f(a[0]), f(a[1]), f(a[2])), y(f(a[4]), f(a[5]), f(a[6])), z(f(a[8]), f(a[9]), f(a[10]));
    // Mirror the whole matrix (M * A * M with M = diag(-1, 1, 1)), then split it.
    x = {x.x, -x.y, -x.z};
    y = {-y.x, y.y, y.z};
    z = {-z.x, z.y, z.z};
    out.translation = Mirror({f(a[12]), f(a[13]), f(a[14])});
    Vec3 s(x.Length(), y.Length(), z.Length());
    // A flattened axis has no direction to divide out, so the node collapses to scale zero without
    // a rotation.
    if (s.x < 1e-8f || s.y < 1e-8f || s.z < 1e-8f) {
      out.scale = Vec3::Zero();
      out.rotation = Quat::Identity();
      return;
    }
    x = x / s.x;
    y = y / s.y;
    z = z / s.z;
    // A negative determinant means the axes are left-handed, which no quaternion can express.
    // Negating both the x axis and its scale leaves their product, and so the matrix, unchanged.
    if (Dot(Cross(x, y), z) < 0) {  // a mirrored node: keep the flip in the scale
      s.x = -s.x;
      x = -x;
    }
    out.scale = s;
    out.rotation = QuatFromBasis(x, y, z);
    return;
  }
  if (n.translation.size() == 3)
    out.translation = Mirror({f(n.translation[0]), f(n.translation[1]), f(n.translation[2])});
  if (n.rotation.size() == 4) {
    // Mirroring in x negates y and z: a quarter turn about y, (0, 0.707, 0, 0.707), becomes (0,
    // -0.707, 0, 0.707). A quaternion of almost no length has no direction to normalize and
    // becomes the identity.
    Quat q(f(n.rotation[0]), -f(n.rotation[1]), -f(n.rotation[2]), f(n.rotation[3]));
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    out.rotation = len > 1e-6f ? q.Normalized() : Quat::Identity();
  }
  if (n.scale.size() == 3) out.scale = {f(n.scale[0]), f(n.scale[1]), f(n.scale[2])};
}

// Builds one mesh in four steps: read the attributes, gather indices, turn them into a triangle
// list, then write mirrored vertices. The vertex budget is shared by the whole model and is
// reduced only when a mesh is accepted.
std::string ReadPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& p,
                          size_t& vertexBudget, GltfPrimitive& out) {
  auto attr = [&](const char* name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
  };
  int posIndex = attr("POSITION");
  if (posIndex < 0) return "a primitive has no POSITION";
  Elements pos, nor, uv, col, idx;
  // The remaining budget limits the count before anything is allocated from it.
  if (auto e = ReadAccessor(m, posIndex, 3, 3, vertexBudget, pos); !e.empty()) return e;
  if (pos.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) return "POSITION must be float";
  const size_t n = pos.count;
  if (int i = attr("NORMAL"); i >= 0) {
    if (auto e = ReadAccessor(m, i, 3, 3, n, nor); !e.empty()) return e;
    if (nor.count != n) return "NORMAL and POSITION differ in count";
  }
  if (int i = attr("TEXCOORD_0"); i >= 0) {
    if (auto e = ReadAccessor(m, i, 2, 2, n, uv); !e.empty()) return e;
    if (uv.count != n) return "TEXCOORD_0 and POSITION differ in count";
  }
  if (int i = attr("COLOR_0"); i >= 0) {
    if (auto e = ReadAccessor(m, i, 3, 4, n, col); !e.empty()) return e;
    if (col.count != n) return "COLOR_0 and POSITION differ in count";
  }
  std::vector<uint32_t> raw;
  if (p.indices >= 0) {
    // Vertices are shared between triangles, so indices get eight times the room: a remaining
    // budget of 1000 allows 8000.
    if (auto e = ReadAccessor(m, p.indices, 1, 1, vertexBudget * 8, idx); !e.empty()) return e;
    if (idx.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        idx.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        idx.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
      return "indices must be unsigned integers";
    raw.resize(idx.count);
    for (size_t i = 0; i < idx.count; ++i) {
      raw[i] = idx.Index(i);
      // Everything below indexes the vertices without another check, so this test must cover each
      // index.
      if (raw[i] >= n) return "an index points past the vertices";
    }
  } else {
    raw.resize(n);
    for (size_t i = 0; i < n; ++i) raw[i] = static_cast<uint32_t>(i);
  }
  // Triangles as lists, in glTF's counter-clockwise order.
  std::vector<uint32_t> tris;
  const int mode = p.mode < 0 ? TINYGLTF_MODE_TRIANGLES : p.mode;
  if (mode == TINYGLTF_MODE_TRIANGLES) {
    // An incomplete last triangle is dropped: 8 indices keep the first 6.
    tris.assign(raw.begin(), raw.end() - static_cast<long>(raw.size() % 3));
  } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
    for (size_t i = 2; i < raw.size(); ++i) {
      // Every second triangle of a strip runs the other way, so its first two corners are swapped.
      // Indices 0 1 2 3 give (0, 1, 2) and (2, 1, 3).
      if (i % 2 == 0)
        tris.insert(tris.end(), {raw[i - 2], raw[i - 1], raw[i]});
      else
        tris.insert(tris.end(), {raw[i - 1], raw[i - 2], raw[i]});
    }
  } else if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
    for (size_t i = 2; i < raw.size(); ++i) tris.insert(tris.end(), {raw[0], raw[i - 1], raw[i]});
  } else {
    return "";  // points and lines have no surface to draw
  }

  std::vector<Vertex> verts(n);
  for (size_t i = 0; i < n; ++i) {
    Vertex& v = verts[i];
    v.position = Mirror({pos.Get(i, 0), pos.Get(i, 1), pos.Get(i, 2)});
    if (nor.count) v.normal = Mirror({nor.Get(i, 0), nor.Get(i, 1), nor.Get(i, 2)}).Normalized();
    // glTF's v = 0 is the picture's top edge; ours is the bottom.
    if (uv.count) v.uv = {uv.Get(i, 0), 1.0f - uv.Get(i, 1)};
    if (col.count) {
      // Vertex colours are stored as display bytes: linear 0.5 becomes about 0.735, then 188.
      // Alpha skips the curve, as in DisplayColor.
      auto c8 = [](float c) { return static_cast<uint8_t>(std::lround(LinearToDisplay(c) * 255)); };
      v.color = {c8(col.Get(i, 0)), c8(col.Get(i, 1)), c8(col.Get(i, 2)),
                 col.components == 4
                     ? static_cast<uint8_t>(std::lround(Clamp01(col.Get(i, 3)) * 255))
                     : uint8_t{255}};
    }
  }
  MeshData& mesh = out.mesh;
  if (nor.count) {
    mesh.vertices = std::move(verts);
    mesh.indices.reserve(tris.size());
    // Mirroring reverses the winding, so the last two corners are swapped to keep triangles
    // counter-clockwise from outside: (0, 1, 2) is written as (0, 2, 1).
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
      mesh.indices.insert(mesh.indices.end(), {tris[t], tris[t + 2], tris[t + 1]});
  } else {
    // No normals: flat ones, so every triangle gets corners of its own.
    if (tris.size() > vertexBudget) return "too many vertices";
    mesh.vertices.reserve(tris.size());
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      Vertex a = verts[tris[t]], b = verts[tris[t + 2]], c = verts[tris[t + 1]];
      // Positions are already mirrored and the corners swapped, so this normal faces the same side
      // as in the file. Corners (0,0,0), (1,0,0), (0,1,0) become a = (0,0,0), b = (0,1,0), c =
      // (-1,0,0), whose cross product is +z.
      Vec3 normal = Cross(b.position - a.position, c.position - a.position).Normalized();
      for (Vertex* v : {&a, &b, &c}) {
        v->normal = normal;
        mesh.indices.push_back(static_cast<uint32_t>(mesh.vertices.size()));
        mesh.vertices.push_back(*v);
      }
    }
  }
  // Must precede the subtraction, which would otherwise wrap to an enormous budget.
  if (mesh.vertices.size() > vertexBudget) return "too many vertices";
  vertexBudget -= mesh.vertices.size();
  out.material = p.material;
  // A negative index passes: it means the primitive names no material of its own.
  if (out.material >= static_cast<int>(m.materials.size())) return "a primitive names no material";
  return "";
}

GltfMaterial ReadMaterial(const tinygltf::Model& m, const tinygltf::Material& src) {
  GltfMaterial out;
  out.name = src.name;
  const auto& pbr = src.pbrMetallicRoughness;
  out.baseColor = DisplayColor(pbr.baseColorFactor, Color::White());
  Color e = DisplayColor(src.emissiveFactor, Color::Black());
  out.emissive = Color(e.r, e.g, e.b, 1.0f);
  // Follows a texture to its picture's index. A broken link gives -1, the same as no texture,
  // rather than failing the model.
  auto image = [&m](int texture) {
    if (texture < 0 || static_cast<size_t>(texture) >= m.textures.size()) return -1;
    int source = m.textures[static_cast<size_t>(texture)].source;
    return source >= 0 && static_cast<size_t>(source) < m.images.size() ? source : -1;
  };
  out.baseColorTexture = image(pbr.baseColorTexture.index);
  out.emissiveTexture = image(src.emissiveTexture.index);
  // An emissive picture with the default black factor would show nothing; glTF tools write a
  // factor of 1 with it, and a hand-made file that forgets it still means the picture.
  if (out.emissiveTexture >= 0 && src.emissiveFactor.size() < 3) out.emissive = Color::White();
  // Only BLEND sets this; OPAQUE and MASK both leave it false.
  out.blend = src.alphaMode == "BLEND";
  out.doubleSided = src.doubleSided;
  out.unlit = src.extensions.count("KHR_materials_unlit") > 0;
  out.metallic = std::clamp(static_cast<float>(pbr.metallicFactor), 0.0f, 1.0f);
  out.roughness = std::clamp(static_cast<float>(pbr.roughnessFactor), 0.0f, 1.0f);
  return out;
}

std::string Convert(const tinygltf::Model& m, const GltfLimits& limits, GltfModel& out) {
  if (m.nodes.size() > limits.maxNodes) return "too many nodes";
  out = {};
  for (const tinygltf::Image& img : m.images) {
    Image i;
    i.width = img.width;
    i.height = img.height;
    i.rgba = img.image;
    // The sides are widened to size_t before multiplying, so large sizes do not overflow int.
    if (i.rgba.size() !=
        static_cast<size_t>(std::max(i.width, 0)) * static_cast<size_t>(std::max(i.height, 0)) * 4)
      i = {};  // a picture we could not decode draws as plain colour
    // Blank pictures are added too, because materials refer to images by position.
    out.images.push_back(std::move(i));
  }
  for (const tinygltf::Material& mat : m.materials) out.materials.push_back(ReadMaterial(m, mat));
  size_t budget = limits.maxVertices;
  for (size_t i = 0; i < m.meshes.size(); ++i) {
    std::vector<GltfPrimitive> prims;
    for (const tinygltf::Primitive& p : m.meshes[i].primitives) {
      GltfPrimitive prim;
      if (auto e = ReadPrimitive(m, p, budget, prim); !e.empty())
        return "mesh " + std::to_string(i) + ": " + e;
      if (!prim.mesh.indices.empty()) prims.push_back(std::move(prim));
    }
    // A mesh left without primitives still takes its place, since nodes refer to meshes by
    // position.
    out.meshes.push_back(std::move(prims));
  }
  // Sized in full before the loop because a node may name a later one as its child: node 0 with
  // child 5 writes node 5's parent before node 5 is read.
  out.nodes.resize(m.nodes.size());
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const tinygltf::Node& n = m.nodes[i];
    GltfNode& g = out.nodes[i];
    g.name = n.name.empty() ? "Node" + std::to_string(i) : n.name;
    ReadPlacement(n, g);
    if (n.mesh >= static_cast<int>(m.meshes.size())) return "node '" + g.name + "' names no mesh";
    g.mesh = n.mesh;
    for (int c : n.children) {
      if (c < 0 || static_cast<size_t>(c) >= m.nodes.size() || static_cast<size_t>(c) == i)
        return "node '" + g.name + "' has a child that is no node";
      // A parent already set means another node claimed this child, or the same node listed it
      // twice. Refusing both keeps the graph a forest.
      if (out.nodes[static_cast<size_t>(c)].parent >= 0)
        return "node " + std::to_string(c) + " is the child of two nodes";
      out.nodes[static_cast<size_t>(c)].parent = static_cast<int>(i);
      g.children.push_back(c);
    }
  }
  if (!m.scenes.empty()) {
    // A missing or invalid default scene falls back to the first one.
    size_t s = m.defaultScene >= 0 && static_cast<size_t>(m.defaultScene) < m.scenes.size()
                   ? static_cast<size_t>(m.defaultScene)
                   : 0;
    for (int r : m.scenes[s].nodes) {
      if (r < 0 || static_cast<size_t>(r) >= m.nodes.size()) return "the scene names no node";
      if (out.nodes[static_cast<size_t>(r)].parent >= 0)
        return "scene root " + std::to_string(r) + " is also a child";
      if (std::find(out.roots.begin(), out.roots.end(), r) != out.roots.end())
        return "scene root " + std::to_string(r) + " is listed twice";
      out.roots.push_back(r);
    }
  } else {
    // Without scenes, each node that has no parent is a root. This needs the parents from the loop
    // above.
    for (size_t i = 0; i < out.nodes.size(); ++i)
      if (out.nodes[i].parent < 0) out.roots.push_back(static_cast<int>(i));
  }
  // Every node has at most one parent and roots have none, so walking down from the roots
  // cannot loop; only the depth needs a bound.
  std::vector<std::pair<int, size_t>> stack;
  // Roots count as depth 1, so a maxDepth of 2 allows roots and their children. An explicit stack
  // keeps a deep file from exhausting the call stack.
  for (int r : out.roots) stack.push_back({r, 1});
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    if (depth > limits.maxDepth) return "the node tree is too deep";
    for (int c : out.nodes[static_cast<size_t>(node)].children) stack.push_back({c, depth + 1});
  }
  return "";
}

}  // namespace

std::string ParseGlb(const uint8_t* data, size_t size, GltfModel& out, const GltfLimits& limits) {
  out = {};
  if (size > limits.maxBytes) return "the model file is too large";
  // The length is tested first so that memcmp has bytes to compare.
  if (size < 12 || std::memcmp(data, "glTF", 4) != 0) return "not a binary glTF (.glb) file";
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&DecodePicture, nullptr);
  // Both sets of callbacks must be in place before loading starts, as the loader calls them while
  // it parses.
  loader.SetFsCallbacks({&AnyFile, &SamePath, &NoRead, &NoWrite, nullptr});
  tinygltf::Model model;
  std::string err, warn;
  bool ok = false;
  try {
    ok = loader.LoadBinaryFromMemory(&model, &err, &warn, data, static_cast<unsigned int>(size));
  } catch (const std::exception& e) {
    // An exception from the loader becomes an ordinary error text, leaving ok false.
    err = e.what();
  }
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    // Messages may span several lines; they are joined into one so the caller can put the path in
    // front.
    for (char& c : err)
      if (c == '\n') c = ' ';
    return err.empty() ? "malformed glTF" : err;
  }
  std::string why = Convert(model, limits, out);
  // Convert fills the result as it goes, so a failure midway would leave half a model behind.
  if (!why.empty()) out = {};
  return why;
}

std::string LoadGlbFile(const std::string& path, GltfModel& out, const GltfLimits& limits) {
  // Opening at the end makes tellg give the length, which is checked against the limit before
  // memory is allocated. Reading then has to go back to the start.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return path + ": cannot open the model";
  std::streamoff length = in.tellg();
  if (length < 0) return path + ": cannot read the model";
  if (static_cast<size_t>(length) > limits.maxBytes) return path + ": the model file is too large";
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) return path + ": cannot read it";
  std::string why = ParseGlb(bytes.data(), bytes.size(), out, limits);
  return why.empty() ? "" : path + ": " + why;
}

}  // namespace engine::render
