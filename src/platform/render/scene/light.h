#pragma once
// Lights shine along their object's forward axis. The first enabled directional light is the sun
// (without one a default sun shines, see RenderSettings::defaultLight); spot lights (headlights)
// and point lights (lamp posts) light what is within their range, without shadows.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

enum class LightType { Directional, Spot, Point };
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
  /// Spot and point lights: metres they reach (the light fades to nothing there).
  float range = 10.0f;
  /// Spot lights: the full angle of the cone, degrees.
  float spotAngle = 30.0f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
