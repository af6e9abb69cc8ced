#pragma once
// Mesh assets: a built-in primitive named in a data file ("box"), an OBJ model loaded by path
// ("Models/sedan" reads Models/sedan.obj) or a glTF model ("Models/Van" reads Models/Van.glb; its
// parts each keep their own material; "Models/Van#Wheel_FL" is the subtree of one node). The
// geometry is parsed when the asset loads, so a broken model fails the scene file that names it,
// headless or not; the window's renderer uploads it when it first draws it.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/asset.h"
#include "platform/engine/field_codec.h"
#include "platform/render/mesh_data.h"

namespace engine {

class Resources;
class Material;
class Mesh;

/// One part of a model: its geometry and the material the model gives it (null: plain white).
struct MeshPart {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
};

class Mesh : public Asset {
 public:
  render::MeshData data;
  /// Mesh-space bounds of `data` (of every part for a model of parts).
  render::Bounds bounds;
  /// True for the shared built-in shapes.
  bool primitive = false;
  /// A model drawn as several parts, one per material; `data` is empty then. A renderer's own
  /// material, when it has one, paints every part.
  std::vector<MeshPart> parts;

  /// The shared mesh of a primitive name ("box", "Cube", "sphere", ...); null if not one.
  static std::shared_ptr<Mesh> Primitive(std::string_view name);
  /// Wraps geometry made at run time.
  static std::shared_ptr<Mesh> FromData(render::MeshData data, std::string name);
};

/// Lets Resources read .obj and .glb files as Mesh assets.
void RegisterMeshLoader(Resources& resources);

/// Mesh fields read a primitive name or a resource path of a model.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
  static std::string Read(const nlohmann::json& j, std::shared_ptr<Mesh>& v, LoadContext& ctx);
  static nlohmann::json Write(const std::shared_ptr<Mesh>& v);
};

}  // namespace engine
