// Enabling and disabling the 3D components keeps the render scene's lists current.
#include "platform/render/scene/light.h"
#include "platform/render/scene/mesh_renderer.h"
#include "platform/render/scene/render_scene.h"
#include "platform/render/scene/render_settings.h"
#include "platform/render/scene/sprite_renderer.h"
#include "platform/ui/sprite.h"

namespace engine {

namespace {
// Overload resolution on T picks the matching list in RenderScene. Without an engine or a scene
// the call does nothing, so components can be switched at any time.
template <class T>
void Track(T* c, bool on) {
  if (RenderScene* s = RenderScene::Find()) {
    if (on)
      s->Add(c);
    else
      s->Remove(c);
  }
}
}  // namespace

void MeshRenderer::OnEnable() {
  Track(this, true);
}
void MeshRenderer::OnDisable() {
  Track(this, false);
}
void SpriteRenderer::OnEnable() {
  Track(this, true);
}
void SpriteRenderer::OnDisable() {
  Track(this, false);
}
void Light::OnEnable() {
  Track(this, true);
}
void Light::OnDisable() {
  Track(this, false);
}
void RenderSettings::OnEnable() {
  Track(this, true);
}
void RenderSettings::OnDisable() {
  Track(this, false);
}

// A sprite with a native size of 200 x 100 at 100 pixels per unit measures 2 x 1. With no sprite,
// or a pixelsPerUnit of zero or less, the result is 1 x 1 and the division is avoided.
Vec2 SpriteRenderer::WorldSize() const {
  if (!sprite || sprite->pixelsPerUnit <= 0) return {1, 1};
  return sprite->nativeSize() / sprite->pixelsPerUnit;
}

}  // namespace engine
