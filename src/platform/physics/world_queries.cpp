// Ray cast, overlap sphere and explosion force.
#include <algorithm>

#include "platform/physics/world_impl.h"

namespace engine::physics {

namespace {

bool InMask(LayerMask mask, int layer) {
  return (mask >> layer) & 1u;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  const World& world;
  const World::Impl& impl;
  const RayQuery& query;
  ColliderId collider;
  btVector3 normal{0, 0, 0};

  RayCallback(const World& wd, const World::Impl& im, const RayQuery& q)
      : world(wd), impl(im), query(q) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!query.ignoreBody.IsNull() &&
        object->getUserIndex() == static_cast<int>(query.ignoreBody.index) + 1) {
      return false;
    }
    if (!query.hitTriggers && object->getUserIndex2() >= 0 &&
        impl.colliders[object->getUserIndex2()].isTrigger) {
      return false;
    }
    return true;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderId c = world.ColliderOf(r.m_collisionObject, child);
    if (c.IsNull()) return m_closestHitFraction;
    const ColliderSlot& slot = impl.colliders[c.index];
    if (!query.hitTriggers && slot.isTrigger) return m_closestHitFraction;
    if (!InMask(query.layerMask, slot.layer)) return m_closestHitFraction;
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    normal = normalInWorld
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const World& world;
  const World::Impl& impl;
  const btCollisionObject* probe;
  LayerMask mask;
  bool hitTriggers;
  std::vector<ColliderId> found;

  OverlapCallback(const World& wd, const World::Impl& im, const btCollisionObject* p, LayerMask m,
                  bool t)
      : world(wd), impl(im), probe(p), mask(m), hitTriggers(t) {}

  bool needsCollision(btBroadphaseProxy*) const override { return true; }

  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    bool probeIsZero = w0->getCollisionObject() == probe;
    const btCollisionObject* other =
        probeIsZero ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderId c = world.ColliderOf(other, probeIsZero ? index1 : index0);
    if (c.IsNull()) return 0;
    const ColliderSlot& slot = impl.colliders[c.index];
    if (!hitTriggers && slot.isTrigger) return 0;
    if (!InMask(mask, slot.layer)) return 0;
    found.push_back(c);
    return 0;
  }
};

}  // namespace

std::optional<RayHit> World::Raycast(const RayQuery& query) const {
  Vec3 dir = query.direction.Normalized();
  if (dir.SqrLength() == 0 || !(query.maxDistance > 0)) return std::nullopt;
  btVector3 from = ToBt(query.origin);
  btVector3 to = ToBt(query.origin + dir * query.maxDistance);
  RayCallback cb(*this, *impl_, query);
  impl_->world->rayTest(from, to, cb);
  if (cb.collider.IsNull()) return std::nullopt;
  RayHit hit;
  hit.collider = cb.collider;
  hit.distance = cb.m_closestHitFraction * query.maxDistance;
  hit.point = query.origin + dir * hit.distance;
  hit.normal = FromBt(cb.normal.normalized());
  return hit;
}

std::vector<ColliderId> World::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                             bool hitTriggers) const {
  if (!(radius > 0)) return {};
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb(*this, *impl_, &probe, mask, hitTriggers);
  impl_->world->contactTest(&probe, cb);
  std::sort(cb.found.begin(), cb.found.end());
  cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
  return std::move(cb.found);
}

void World::AddExplosionForce(BodyId id, float force, Vec3 position, float radius,
                              float upwardsModifier, ForceMode mode) {
  const BodySlot* b = impl_->Find(id);
  if (!b || b->kinematic) return;
  Vec3 com = FromBt(b->body->getWorldTransform().getOrigin());
  float distance = Distance(com, position);
  if (radius > 0 && distance > radius) return;
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // Only the direction sees the lowered centre; the fall-off keeps the real one.
  Vec3 origin = position - Vec3::Up() * upwardsModifier;
  Vec3 dir = (com - origin).Normalized();
  if (dir.SqrLength() == 0) dir = Vec3::Up();
  AddForce(id, dir * (force * falloff), mode);
}

}  // namespace engine::physics
