/*
 * Answers ray and sphere queries from the 3D world of the running engine. Flush runs first, so
 * colliders enabled since the last step can be found too. The ids that come back are turned into
 * components through ColliderOf, and an id without one is dropped.
 */
#include "platform/physics/physics_queries.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace engine {

namespace {
// Bullet needs a finite ray; nothing in a level is further than this.
constexpr float kLongestRay = 100000.0f;
}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      physics::LayerMask layerMask, bool hitTriggers) {
  PhysicsSystem& s = PhysicsSystem::Current();
  s.Flush();
  physics::RayQuery q;
  q.origin = origin;
  q.direction = direction;
  // The default of INFINITY becomes 100000 here, while a limit of 50 stays 50.
  q.maxDistance = std::min(maxDistance, kLongestRay);
  q.layerMask = layerMask;
  q.hitTriggers = hitTriggers;
  auto h = s.world().Raycast(q);
  if (!h) return false;
  Collider* c = s.ColliderOf(h->collider);
  // `hit` is written only below this point, so after a false result it still holds what the caller
  // put in.
  if (!c) return false;
  hit.point = h->point;
  hit.normal = h->normal;
  hit.distance = h->distance;
  hit.collider = c;
  hit.transform = c->transform();
  hit.rigidbody = c->attachedRigidbody();
  return true;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                      physics::LayerMask layerMask) {
  RaycastHit hit;
  // hitTriggers keeps its default of true, so triggers count as hits here.
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius,
                                              physics::LayerMask layerMask) {
  PhysicsSystem& s = PhysicsSystem::Current();
  s.Flush();
  std::vector<Collider*> out;
  for (physics::ColliderId id : s.world().OverlapSphere(center, radius, layerMask)) {
    if (Collider* c = s.ColliderOf(id)) out.push_back(c);
  }
  return out;
}

}  // namespace engine
