#pragma once
// The sun: a directional light shining along its object's forward axis. The first enabled light
// lights the scene; without one a default sun does (see RenderSettings::defaultLight).
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
  VH_COMPONENT(Light)
 public:
  LightType type = LightType::Directional;
  Color color = Color(1.0f, 0.96f, 0.88f);
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  /// 0 = no darkening, 1 = only ambient light in shadow.
  float shadowStrength = 0.8f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
