#pragma once
// A picture in the world: a quad facing -z, the sprite's native size divided by its pixels per
// unit, unlit and blended by its alpha; `color` multiplies the picture.
#include <cstddef>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

class Sprite;

class SpriteRenderer : public Behaviour {
  VH_COMPONENT(SpriteRenderer)
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();

  void OnEnable() override;
  void OnDisable() override;

  /// World size in metres of the quad (the sprite's native size / pixels per unit; 1 x 1
  /// without a sprite).
  Vec2 WorldSize() const;

  size_t sceneIndex = static_cast<size_t>(-1);
};

}  // namespace engine
