#pragma once
// A glTF model as engine assets: its materials and pictures, the node tree with each node's own
// mesh, the whole model as one mesh of parts (every node at its place, one part per material),
// and on demand the subtree of one node in that node's own frame ("Models/Van#Wheel_FL"), for a
// template object that places a wheel or a light group itself. Loaded from
// "<path>.glb" by the resources; see docs/rendering-content.md.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/asset.h"
#include "platform/engine/math.h"
#include "platform/render/gltf_reader.h"

namespace engine {

class Material;
class Mesh;
class Resources;

class ModelAsset : public Asset {
 public:
  struct Node {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    // Placement in the parent node's frame (the model's frame for roots).
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    /// The node's own geometry in its own frame, without its children's; null when it has none.
    std::shared_ptr<Mesh> mesh;
  };

  std::vector<Node> nodes;
  std::vector<int> roots;
  /// Every node's geometry at its place in the model.
  std::shared_ptr<Mesh> whole;
  /// One per glTF material, in file order.
  std::vector<std::shared_ptr<Material>> materials;

  /// Builds the assets of a parsed model whose resource path is `path`.
  static std::shared_ptr<ModelAsset> FromGltf(const render::GltfModel& model,
                                              const std::string& path);
  /// Index of the first node called `name`, -1 when none.
  int FindNode(std::string_view name) const;
  /// The node `name` and everything below it, in the node's own frame (its own placement left
  /// out); null when no node has that name or the subtree has no geometry.
  std::shared_ptr<Mesh> Subtree(const std::string& name);

 private:
  std::unordered_map<std::string, std::shared_ptr<Mesh>> subtrees_;
};

/// Suffix of the resource path of a node's own mesh ("Models/Van#Body:own"), which is what the
/// objects a Model component builds draw.
inline constexpr std::string_view kOwnMeshSuffix = ":own";

/// Lets Resources read .glb files as ModelAsset (and, through it, as Mesh: the whole model).
void RegisterModelLoader(Resources& resources);

}  // namespace engine
