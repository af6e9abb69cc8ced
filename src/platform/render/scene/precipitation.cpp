/*
 * Keeps the component in the render scene's precipitation list while enabled, and sums delta time
 * into the clock that drop positions are computed from.
 */
#include "platform/render/scene/precipitation.h"

#include "platform/engine/engine.h"
#include "platform/render/scene/render_scene.h"

namespace engine {

void Precipitation::OnEnable() {
  if (RenderScene* s = RenderScene::Find()) s->Add(this);
}

void Precipitation::OnDisable() {
  if (RenderScene* s = RenderScene::Find()) s->Remove(this);
}

void Precipitation::Update() {
  elapsed += Engine::Current().time().deltaTime;
}

}  // namespace engine
