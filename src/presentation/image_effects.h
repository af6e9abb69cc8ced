#pragma once
// Effects on pictures: a flip-book of sprites, a fill that grows per frame, a sprite colour that
// fades, and a random body material for a car.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {
class Image;
class Sprite;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

/// Shows the next sprite of `img` every `delay` seconds of game time.
class UIImageAnimation : public engine::Behaviour {
  VH_COMPONENT(UIImageAnimation)
 public:
  engine::Ref<engine::Image> imgComponent;  // taken at start
  std::vector<std::shared_ptr<engine::Sprite>> img;
  int curImg = 0;     // run-time
  float curtime = 0;  // run-time
  float delay = 0.1f;

  void Start() override;
  void Update() override;
};

/// Raises the image's fill amount by fillSpeed per frame until it is full.
class FillSpriteInTime : public engine::Behaviour {
  VH_COMPONENT(FillSpriteInTime)
 public:
  engine::Ref<engine::Image> img;  // taken at start
  float fillSpeed = 0.1f;

  void Start() override;
  void Update() override;
};

/// Blends the sprite colour towards newCol by fadeTime x the game-time delta each frame.
class FadeColor : public engine::Behaviour {
  VH_COMPONENT(FadeColor)
 public:
  engine::Color newCol{0, 0, 0, 0};
  float fadeTime = 0;

  void Update() override;
};

/// A random body material on each switching on; the last one of the list is never picked.
class RandomCarColor : public engine::Behaviour {
  VH_COMPONENT(RandomCarColor)
 public:
  engine::Ref<engine::MeshRenderer> CarBody;
  std::vector<std::shared_ptr<engine::Material>> BodyMat;

  void OnEnable() override;
  void Apply_RandomMat();
  void Apply_RandomColor();
};

}  // namespace game
