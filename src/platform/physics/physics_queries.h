#pragma once
// Scene queries for game code, on the running engine's physics world.
#include <cmath>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_types.h"

namespace engine {

class Collider;

struct Physics {
  /// First collider hit along the ray within maxDistance whose object's layer is in the mask.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                      physics::LayerMask layerMask = physics::kAllLayers, bool hitTriggers = true);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                      physics::LayerMask layerMask = physics::kAllLayers);
  /// Every collider touching the sphere, in a stable order.
  static std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                              physics::LayerMask layerMask = physics::kAllLayers);
};

}  // namespace engine
