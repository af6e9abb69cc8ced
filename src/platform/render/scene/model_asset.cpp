/*
 * Turns a parsed glTF model into engine assets: textures, materials, a mesh per node, and merged
 * meshes of the whole model or of one branch. Geometry takes one path throughout: AddTo sorts it
 * into a PartBuilder per material, Append places and copies it, and MakeMesh turns the builders
 * into a Mesh of parts. FromGltf builds the node meshes first and the whole from them; Subtree
 * merges a named node's branch on request and remembers the result. The loaders offer this to
 * model fields and mesh fields.
 */
#include "platform/render/scene/model_asset.h"

#include "platform/engine/resources.h"
#include "platform/render/matrices.h"
#include "platform/render/scene/material_asset.h"
#include "platform/render/scene/mesh_asset.h"
#include "platform/ui/sprite.h"

namespace engine {

namespace {

// Geometry gathered for one material; it becomes one MeshPart.
struct PartBuilder {
  std::shared_ptr<Material> material;
  render::MeshData data;
};

// Appends `src` placed by `m` (normals by its inverse-transpose; a mirroring matrix turns the
// winding round so faces stay outward).
void Append(render::MeshData& dst, const render::MeshData& src, const Mat4& m) {
  float n[9];
  render::NormalMatrix(m, n);
  Vec3 c0(m.m[0], m.m[1], m.m[2]), c1(m.m[4], m.m[5], m.m[6]), c2(m.m[8], m.m[9], m.m[10]);
  // The sign of the determinant. A scale of (-1, 1, 1) gives a cross product of (0, 0, -1) and so
  // a result of -1: the matrix mirrors.
  const bool flip = Dot(Cross(c0, c1), c2) < 0;
  // Indices of `src` count from its own first vertex: with 24 vertices already in `dst`, index 3
  // becomes 27.
  const uint32_t base = static_cast<uint32_t>(dst.vertices.size());
  for (render::Vertex v : src.vertices) {
    v.position = render::TransformPoint(m, v.position);
    Vec3 k = v.normal;
    v.normal = Vec3(n[0] * k.x + n[3] * k.y + n[6] * k.z, n[1] * k.x + n[4] * k.y + n[7] * k.z,
                    n[2] * k.x + n[5] * k.y + n[8] * k.z)
                   .Normalized();
    dst.vertices.push_back(v);
  }
  // Whole triangles only: seven indices give two, and the last index is left out.
  for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
    uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
    if (flip) std::swap(b, c);
    dst.indices.insert(dst.indices.end(), {base + a, base + b, base + c});
  }
}

void AddTo(std::vector<PartBuilder>& parts, const std::shared_ptr<Material>& material,
           const render::MeshData& data, const Mat4& m) {
  // Materials are matched by pointer, so equal but separate ones stay apart, and null forms a
  // group of its own. Groups keep the order in which they were first met, which numbers the parts.
  for (PartBuilder& p : parts) {
    if (p.material == material) {
      Append(p.data, data, m);
      return;
    }
  }
  parts.push_back({material, {}});
  Append(parts.back().data, data, m);
}

// Moves the geometry out of the builders, so they are spent afterwards. Callers take the null
// result for an empty list as "no geometry".
std::shared_ptr<Mesh> MakeMesh(std::vector<PartBuilder>& parts, const std::string& path) {
  if (parts.empty()) return nullptr;
  auto mesh = std::make_shared<Mesh>();
  // Without a '/', npos + 1 wraps to 0 and the whole path is the name.
  mesh->name = path.substr(path.find_last_of('/') + 1);
  mesh->path = path;
  bool first = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    auto part = Mesh::FromData(std::move(parts[i].data), path + "/" + std::to_string(i));
    const render::Bounds& b = part->bounds;
    // Starting from the first part instead of a zero box keeps the origin out of bounds that do
    // not contain it.
    if (first) {
      mesh->bounds = b;
      first = false;
    } else {
      mesh->bounds.min = {std::min(mesh->bounds.min.x, b.min.x),
                          std::min(mesh->bounds.min.y, b.min.y),
                          std::min(mesh->bounds.min.z, b.min.z)};
      mesh->bounds.max = {std::max(mesh->bounds.max.x, b.max.x),
                          std::max(mesh->bounds.max.y, b.max.y),
                          std::max(mesh->bounds.max.z, b.max.z)};
    }
    mesh->parts.push_back({std::move(part), parts[i].material});
  }
  return mesh;
}

std::shared_ptr<Material> MakeMaterial(const render::GltfMaterial& g,
                                       const std::vector<std::shared_ptr<Texture2D>>& pictures,
                                       const std::string& path) {
  auto m = std::make_shared<Material>();
  m->path = path;
  m->name = g.name;
  m->color = g.baseColor;
  auto picture = [&pictures](int i) {
    return i >= 0 && static_cast<size_t>(i) < pictures.size() ? pictures[static_cast<size_t>(i)]
                                                              : nullptr;
  };
  m->mainTexture = picture(g.baseColorTexture);
  m->emissionColor = g.emissive;
  m->emissionMap = picture(g.emissiveTexture);
  m->transparent = g.blend;
  m->doubleSided = g.doubleSided;
  m->unlit = g.unlit;
  // Rough surfaces get no highlight; polished metal mirrors the sky.
  m->smoothness = 1.0f - g.roughness;
  // With roughness 0.25 the smoothness is 0.75: full metal gets 0.75 * 0.68 = 0.51, a non-metal
  // 0.75 * 0.08 = 0.06.
  m->reflectivity = m->smoothness * (0.08f + 0.6f * g.metallic);
  return m;
}

}  // namespace

std::shared_ptr<ModelAsset> ModelAsset::FromGltf(const render::GltfModel& g,
                                                 const std::string& path) {
  auto model = std::make_shared<ModelAsset>();
  model->path = path;
  model->name = path.substr(path.find_last_of('/') + 1);
  std::vector<std::shared_ptr<Texture2D>> pictures;
  for (size_t i = 0; i < g.images.size(); ++i) {
    const render::Image& img = g.images[i];
    if (img.rgba.empty()) {
      // The null keeps later pictures at their glTF index, which the materials use.
      pictures.push_back(nullptr);
      continue;
    }
    auto t = std::make_shared<Texture2D>();
    t->path = path + "#image" + std::to_string(i);
    t->name = t->path;
    t->width = img.width;
    t->height = img.height;
    t->rgba = img.rgba;
    t->version = 1;
    pictures.push_back(std::move(t));
  }
  for (size_t i = 0; i < g.materials.size(); ++i)
    model->materials.push_back(
        MakeMaterial(g.materials[i], pictures, path + "#material" + std::to_string(i)));

  model->roots = g.roots;
  model->nodes.resize(g.nodes.size());
  for (size_t i = 0; i < g.nodes.size(); ++i) {
    const render::GltfNode& src = g.nodes[i];
    Node& n = model->nodes[i];
    n.name = src.name;
    n.parent = src.parent;
    n.children = src.children;
    n.position = src.translation;
    n.rotation = src.rotation;
    n.scale = src.scale;
    if (src.mesh < 0) continue;
    std::vector<PartBuilder> parts;
    for (const render::GltfPrimitive& p : g.meshes[static_cast<size_t>(src.mesh)]) {
      std::shared_ptr<Material> mat =
          p.material >= 0 ? model->materials[static_cast<size_t>(p.material)] : nullptr;
      // Left in the node's own space: Model gives the child object the node's placement, and the
      // walk below applies it for the whole model.
      AddTo(parts, mat, p.mesh, Mat4::Identity());
    }
    n.mesh = MakeMesh(parts, path + "#" + n.name + std::string(kOwnMeshSuffix));
  }

  std::vector<PartBuilder> parts;
  struct Step {
    int node;
    Mat4 parent;
  };
  std::vector<Step> stack;
  for (int r : model->roots) stack.push_back({r, Mat4::Identity()});
  while (!stack.empty()) {
    Step s = stack.back();
    stack.pop_back();
    const Node& n = model->nodes[static_cast<size_t>(s.node)];
    // The node's placement is relative to its parent: with no turning or scaling, a node at x = 1
    // under a parent at x = 2 lands at x = 3.
    Mat4 world = render::Multiply(s.parent, render::ComposeTrs(n.position, n.rotation, n.scale));
    if (n.mesh)
      for (const MeshPart& p : n.mesh->parts) AddTo(parts, p.material, p.mesh->data, world);
    for (int c : n.children) stack.push_back({c, world});
  }
  // Null when no node has geometry, which the Mesh loader reports as an error.
  model->whole = MakeMesh(parts, path);
  return model;
}

int ModelAsset::FindNode(std::string_view name) const {
  // Nothing here makes names unique; the first node in the list wins.
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<Mesh> ModelAsset::Subtree(const std::string& name) {
  if (auto it = subtrees_.find(name); it != subtrees_.end()) return it->second;
  int root = FindNode(name);
  if (root < 0) return nullptr;
  std::vector<PartBuilder> parts;
  struct Step {
    int node;
    Mat4 frame;
  };
  // The walk starts from identity, leaving out the node's own placement, so a wheel's mesh sits
  // around the wheel's origin and not where it is mounted. Nodes below are still placed relative
  // to it.
  std::vector<Step> stack{{root, Mat4::Identity()}};
  while (!stack.empty()) {
    Step s = stack.back();
    stack.pop_back();
    const Node& n = nodes[static_cast<size_t>(s.node)];
    if (n.mesh)
      for (const MeshPart& p : n.mesh->parts) AddTo(parts, p.material, p.mesh->data, s.frame);
    for (int c : n.children) {
      const Node& ch = nodes[static_cast<size_t>(c)];
      stack.push_back(
          {c, render::Multiply(s.frame, render::ComposeTrs(ch.position, ch.rotation, ch.scale))});
    }
  }
  auto mesh = MakeMesh(parts, path + "#" + name);
  // A null for a branch without geometry is remembered too; an unknown name has returned earlier
  // and is not.
  subtrees_[name] = mesh;
  return mesh;
}

void RegisterModelLoader(Resources& resources) {
  resources.RegisterLoader("glb", typeid(ModelAsset),
                           [](const std::string& file, const std::string& path,
                              std::string* error) -> std::shared_ptr<Asset> {
                             render::GltfModel g;
                             std::string err = render::LoadGlbFile(file, g);
                             if (!err.empty()) {
                               if (error) *error = err;
                               return nullptr;
                             }
                             return ModelAsset::FromGltf(g, path);
                           });
  // A mesh field naming a model draws all of it; the model itself is loaded (and kept) once.
  Resources* res = &resources;
  // The lambda keeps a pointer to `resources`, which must stay valid for as long as the loader can
  // be called.
  resources.RegisterLoader("glb", typeid(Mesh),
                           [res](const std::string& file, const std::string& path,
                                 std::string* error) -> std::shared_ptr<Asset> {
                             auto model = std::dynamic_pointer_cast<ModelAsset>(
                                 res->TryLoad(path, typeid(ModelAsset), error));
                             if (!model) return nullptr;
                             if (!model->whole) {
                               if (error) *error = file + ": the model has no faces";
                               return nullptr;
                             }
                             return model->whole;
                           });
}

}  // namespace engine
