#pragma once
// Builds a glTF model's node tree as child objects when its object wakes: one object per node,
// named after it, at the node's placement, with a MeshRenderer of the node's own mesh, so a
// vehicle finds its wheels by name and turns and spins them. A child that already has the node's
// name (from the template, or a copy of a built object) is used as it is and gets the node's
// placement, and a MeshRenderer only when it has none, so nothing is built twice.
#include <memory>

#include "platform/engine/component.h"

namespace engine {

class Material;
class ModelAsset;
class Transform;

class Model : public Behaviour {
  VH_COMPONENT(Model)
 public:
  std::shared_ptr<ModelAsset> model;
  /// When set, paints every part instead of the model's own materials.
  std::shared_ptr<Material> material;
  bool castShadows = true;
  bool receiveShadows = true;

  void Awake() override;

 private:
  void Build(int node, Transform* parent);
};

}  // namespace engine
