#pragma once
// On obstacles with a mesh renderer: once struck, the renderer swaps between its own material
// and the blink material every blinkTime seconds until the scene unloads.
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class OnHitEffect : public engine::Behaviour {
  VH_COMPONENT(OnHitEffect)
 public:
  bool isHit = false;

 private:
  std::shared_ptr<engine::Material> myMaterial;

 public:
  std::shared_ptr<engine::Material> onHitMaterial;

 private:
  engine::Ref<engine::MeshRenderer> mesh;
  float time = 0;

 public:
  float blinkTime = 0.2f;

  void Start() override;
  void Update() override;

  const std::shared_ptr<engine::Material>& MyMaterial() const { return myMaterial; }
};

}  // namespace game
