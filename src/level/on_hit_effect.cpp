/*
 * Swaps a struck object's material on a countdown; Start stores the original that Update compares
 * against, and nothing here sets isHit.
 */
#include "level/on_hit_effect.h"

#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/render/scene/mesh_renderer.h"

namespace game {

void OnHitEffect::Start() {
  mesh = gameObject()->GetComponent<engine::MeshRenderer>();
  time = blinkTime;
  engine::MeshRenderer* renderer = mesh.get();
  if (!renderer)
    throw std::runtime_error("OnHitEffect on '" + gameObject()->name + "': no MeshRenderer");
  myMaterial = renderer->material;
}

void OnHitEffect::Update() {
  if (!isHit) return;
  time -= engine::Time::deltaTime();
  if (time > 0) return;
  // Restarts in full, dropping any overshoot: with 0.2, a 0.5 s frame still makes one swap.
  time = blinkTime;
  engine::MeshRenderer* renderer = mesh.get();
  if (!renderer)
    throw std::runtime_error("OnHitEffect on '" + gameObject()->name + "': no MeshRenderer");
  renderer->material = renderer->material == myMaterial ? onHitMaterial : myMaterial;
}

}  // namespace game
