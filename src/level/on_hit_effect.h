#pragma once
// On obstacles with a mesh renderer: once struck, the renderer swaps between its own material
// and the blink material every blinkTime seconds until the scene unloads.
//
// The 3D renderer components belong to the render layer; the renderer is reached through the
// registry (the component registered as "MeshRenderer" on this object and its "material"
// field), and materials by their resource path, so this needs nothing of the renderer's code.
#include <string>

#include "platform/engine/component.h"

namespace game {

class OnHitEffect : public engine::Behaviour {
  VH_COMPONENT(OnHitEffect)
 public:
  bool isHit = false;

 private:
  friend struct LevelTypesRegistration;
  std::string myMaterial;

 public:
  /// Resource path of the blink material ("Materials/ObstacleHit").
  std::string onHitMaterial;

 private:
  engine::Component* mesh = nullptr;
  float time = 0;

 public:
  float blinkTime = 0.2f;

  void Start() override;
  void Update() override;

  /// Resource path of the material the renderer shows now ("" without a renderer).
  std::string CurrentMaterial() const;
  const std::string& MyMaterial() const { return myMaterial; }

 private:
  void SetMaterial(const std::string& path);
};

}  // namespace game
