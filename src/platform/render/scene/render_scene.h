#pragma once
// The live 3D scene: every enabled mesh renderer, sprite renderer, camera, light and render
// settings of the engine, kept by the components themselves as they are enabled and disabled, so
// the render system fills its frame without walking the objects or allocating. Installed by
// InstallRenderScene for every run (headless too: Camera::main() and the dumps read it).
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace engine {

class MeshRenderer;
class SpriteRenderer;
class Camera;
class Light;
class RenderSettings;
class Precipitation;

class RenderScene : public System {
 public:
  /// The current engine's scene, nullptr when none was installed.
  static RenderScene* Find();
  static RenderScene& Install(Engine& engine);

  /// Pixels of the frame being drawn (the window's drawable); cameras map screen points by it.
  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<SpriteRenderer*>& spriteRenderers() const { return spriteRenderers_; }
  /// In the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  /// The sun: the first enabled directional light, nullptr when none is on.
  Light* sun() const;
  /// Every enabled light, in the order they were enabled.
  const std::vector<Light*>& lights() const { return lights_; }
  /// The environment: the most recently enabled settings, nullptr when none.
  RenderSettings* settings() const { return settings_.empty() ? nullptr : settings_.back(); }

  // Bookkeeping by the components (OnEnable / OnDisable).
  void Add(MeshRenderer* r);
  void Remove(MeshRenderer* r);
  void Add(SpriteRenderer* r);
  void Remove(SpriteRenderer* r);
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(Light* l);
  void Remove(Light* l);
  void Add(RenderSettings* s);
  void Remove(RenderSettings* s);
  void Add(Precipitation* p);
  void Remove(Precipitation* p);
  /// The falling rain or snow: the most recently enabled, nullptr when none.
  Precipitation* precipitation() const {
    return precipitation_.empty() ? nullptr : precipitation_.back();
  }

  void Shutdown() override;

 private:
  int screenWidth_ = 1280, screenHeight_ = 720;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<SpriteRenderer*> spriteRenderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<RenderSettings*> settings_;
  std::vector<Precipitation*> precipitation_;
};

}  // namespace engine
