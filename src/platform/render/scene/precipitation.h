#pragma once
// Rain or snow falling around the camera, and what it does to the ground: rain darkens upward
// faces and makes them shine, snow settles on them as a white tint. Drops are anchored to the
// world (they do not swim along with the camera) and wrap around it, so a few hundred fill any
// view; they are drawn in one instanced call. Put it on a level's weather object: it acts while
// enabled, the most recently enabled one wins.
#include <cstddef>
#include <memory>

#include "platform/engine/component.h"

namespace engine {

class Material;

enum class PrecipitationKind { Rain, Snow };

class Precipitation : public Behaviour {
  VH_COMPONENT(Precipitation)
 public:
  PrecipitationKind kind = PrecipitationKind::Rain;
  /// 0..1: how many drops fall and how wet (or white) the ground gets.
  float intensity = 1.0f;
  /// Drops at full intensity.
  int count = 700;
  /// Metres around the camera the drops fall in.
  float radius = 16.0f;
  /// Metres above this object (the ground) where drops start.
  float height = 10.0f;
  /// How the drops look; none: pale blue streaks of rain, white flakes of snow.
  std::shared_ptr<Material> material;

  /// Seconds of game time the fall has run (drops freeze while the game is paused).
  double elapsed = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  size_t sceneIndex = static_cast<size_t>(-1);
};

}  // namespace engine
