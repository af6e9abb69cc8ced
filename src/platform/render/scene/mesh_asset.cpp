/*
 * Turns the text of a mesh field into a Mesh and back, and loads OBJ files. Read tries the text as
 * a primitive name first, then as a model and node split at '#', and last as a plain path, so a
 * primitive's name wins over a model's. The mesh's `path` carries the round trip: Write puts out
 * just that, and the loader and the primitives set it to text that Read understands.
 */
#include "platform/render/scene/mesh_asset.h"

#include <array>
#include <cctype>

#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/render/obj_parser.h"
#include "platform/render/primitives.h"
#include "platform/render/scene/model_asset.h"

namespace engine {

namespace {

// The name becomes the shared mesh's path, so it has to be one that Primitive parses back.
const char* PrimitiveName(render::PrimitiveType t) {
  switch (t) {
    case render::PrimitiveType::Box:
      return "box";
    case render::PrimitiveType::Cylinder:
      return "cylinder";
    case render::PrimitiveType::Sphere:
      return "sphere";
    case render::PrimitiveType::Plane:
      return "plane";
    case render::PrimitiveType::Quad:
      return "quad";
    case render::PrimitiveType::Cone:
      return "cone";
  }
  return "box";
}

}  // namespace

std::shared_ptr<Mesh> Mesh::FromData(render::MeshData data, std::string name) {
  auto m = std::make_shared<Mesh>();
  // Measured before the move takes the geometry out of `data`; `name` is likewise copied before it
  // is moved.
  m->bounds = data.ComputeBounds();
  m->data = std::move(data);
  m->name = name;
  m->path = std::move(name);
  return m;
}

std::shared_ptr<Mesh> Mesh::Primitive(std::string_view name) {
  // Files write the shapes in lower case ("box"); the renderer's names are capitalised.
  std::string n(name);
  // "BOX" and "box" both become "Box". The casts to unsigned char matter: tolower and toupper are
  // undefined for negative characters.
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!n.empty()) n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
  render::PrimitiveType type;
  if (!render::ParsePrimitiveType(n, type)) return nullptr;
  // One instance per shape for the whole process: every renderer of a box shares one GPU mesh.
  static std::array<std::shared_ptr<Mesh>, 6> shapes;
  // The enum value is the index, so another shape needs a larger array as well as a case in
  // PrimitiveName.
  auto& slot = shapes[static_cast<size_t>(type)];
  if (!slot) {
    slot = FromData(render::MakePrimitive(type), PrimitiveName(type));
    slot->primitive = true;
  }
  return slot;
}

void RegisterMeshLoader(Resources& resources) {
  resources.RegisterLoader("obj", typeid(Mesh),
                           [](const std::string& file, const std::string& path,
                              std::string* error) -> std::shared_ptr<Asset> {
                             render::MeshData data;
                             std::string err = render::LoadObjFile(file, data);
                             if (!err.empty()) {
                               if (error) *error = err;
                               return nullptr;
                             }
                             if (data.indices.empty()) {
                               if (error) *error = file + ": the model has no faces";
                               return nullptr;
                             }
                             // Named by the resource path, not the file on disk, so that Write
                             // gives text the field can load again.
                             return Mesh::FromData(std::move(data), path);
                           });
}

std::string FieldCodec<std::shared_ptr<Mesh>>::Read(const nlohmann::json& j,
                                                    std::shared_ptr<Mesh>& v, LoadContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
    v.reset();
    return "";
  }
  if (!j.is_string()) return codec::Expected("a primitive name or a model path", j);
  const std::string& s = j.get_ref<const std::string&>();
  if (auto p = Mesh::Primitive(s)) {
    v = std::move(p);
    return "";
  }
  // The loaders are quiet; a model that exists but is broken says why.
  auto brokenOrMissing = [&s](const std::string& path, std::type_index type) {
    std::string why;
    if (Engine* e = Engine::TryCurrent()) e->resources().TryLoad(path, type, &why);
    // A reason that mentions a model file is taken to come from reading it; anything else counts
    // as missing.
    if (why.find(".obj") != std::string::npos || why.find(".glb") != std::string::npos)
      return "mesh '" + s + "': " + why;
    return "missing mesh '" + s + "' (neither a primitive nor a model under Resources/)";
  };
  if (size_t hash = s.find('#'); hash != std::string::npos) {
    const std::string base = s.substr(0, hash);
    std::string node = s.substr(hash + 1);
    // "Models/Van#Wheel_FL" splits into "Models/Van" and "Wheel_FL". The suffix is the one
    // FromGltf adds to a node's own mesh; the strict comparison leaves a bare suffix as an
    // ordinary node name.
    const bool own = node.size() > kOwnMeshSuffix.size() && node.ends_with(kOwnMeshSuffix);
    if (own) node.resize(node.size() - kOwnMeshSuffix.size());
    auto model = std::dynamic_pointer_cast<ModelAsset>(ctx.LoadAsset(base, typeid(ModelAsset)));
    if (!model) return brokenOrMissing(base, typeid(ModelAsset));
    int index = model->FindNode(node);
    if (index < 0) return "mesh '" + s + "': the model has no node '" + node + "'";
    // With the suffix only the node's own geometry is used; without it Subtree merges in
    // everything below the node. `v` is null after this failure, while the other errors leave it
    // unchanged.
    v = own ? model->nodes[static_cast<size_t>(index)].mesh : model->Subtree(node);
    if (!v) return "mesh '" + s + "': the node has no geometry";
    return "";
  }
  auto m = std::dynamic_pointer_cast<Mesh>(ctx.LoadAsset(s, typeid(Mesh)));
  if (!m) return brokenOrMissing(s, typeid(Mesh));
  v = std::move(m);
  return "";
}

nlohmann::json FieldCodec<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& v) {
  if (!v) return nullptr;
  return v->path;
}

}  // namespace engine
