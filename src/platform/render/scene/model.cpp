/*
 * Walks the model asset's nodes depth first from each root when the object wakes, finding or
 * creating a child object per node and giving it the node's placement and mesh. That object is
 * then the parent for the node's children, so a parent exists before anything is attached to it.
 */
#include "platform/render/scene/model.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/scene/mesh_renderer.h"
#include "platform/render/scene/model_asset.h"

namespace engine {

void Model::Awake() {
  if (!model) return;
  for (int r : model->roots) Build(r, transform());
}

void Model::Build(int index, Transform* parent) {
  const ModelAsset::Node& node = model->nodes[static_cast<size_t>(index)];
  Transform* t = nullptr;
  // The loop runs on after a match, so of several children with this name the last one is used.
  for (Transform* c : parent->children())
    if (c->gameObject()->name == node.name) t = c;
  if (!t) {
    GameObject* go = Engine::Current().CreateGameObject(node.name, gameObject()->scene());
    go->layer = gameObject()->layer;
    t = go->transform();
    t->SetParent(parent, false);
  }
  t->localPosition = node.position;
  t->localRotation = node.rotation;
  t->localScale = node.scale;
  GameObject* go = t->gameObject();
  if (node.mesh && !go->GetComponent<MeshRenderer>()) {
    // Set the fields before the renderer is enabled, so its first frame already draws them.
    auto r = std::make_unique<MeshRenderer>();
    r->mesh = node.mesh;
    r->material = material;
    r->castShadows = castShadows;
    r->receiveShadows = receiveShadows;
    go->AttachComponent(std::move(r));
  }
  for (int c : node.children) Build(c, t);
}

}  // namespace engine
