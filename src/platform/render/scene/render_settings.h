#pragma once
// The environment of a scene: ambient light, fog and the sky behind cameras that clear to it.
// The most recently enabled settings are used; without any, these defaults apply.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/draw_list.h"

namespace engine {

class RenderSettings : public Behaviour {
  VH_COMPONENT(RenderSettings)
 public:
  Color ambientLight = Color(0.35f, 0.38f, 0.45f);
  bool fog = false;
  render::FogMode fogMode = render::FogMode::Linear;
  Color fogColor = Color(0.5f, 0.5f, 0.5f);
  float fogStartDistance = 10.0f;
  float fogEndDistance = 300.0f;
  float fogDensity = 0.01f;
  bool skyGradient = true;
  Color skyTopColor = Color(0.30f, 0.50f, 0.85f);
  Color skyHorizonColor = Color(0.75f, 0.85f, 0.95f);
  Color skyBottomColor = Color(0.35f, 0.35f, 0.38f);
  /// A default sun lights the scene when no Light is on.
  bool defaultLight = true;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
