// Ray cast, overlap sphere and explosion force.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "platform/physics/world_impl.h"

namespace engine::physics {

namespace {

// Layer n is bit n: layer 3 is accepted when the mask contains 8. The layer must be smaller than
// the mask's bit width.
bool InMask(LayerMask mask, int layer) {
  return (mask >> layer) & 1u;
}

// Bullet's convex ray cast misses or drifts by centimetres on large boxes (a level's floor slab),
// which shakes a car's suspension. Boxes and spheres, by far the most common colliders, are
// therefore intersected exactly here; other shapes go through Bullet.
bool RayBox(const btTransform& pose, const btVector3& half, const btVector3& from,
            const btVector3& to, btScalar& fraction, btVector3& normal) {
  // Works in the box's own frame, where the faces are axis-aligned. Each axis narrows the stretch
  // [enter, leave] of the segment that lies between its two faces. For half extents of 1 at the
  // origin, a ray from (-3, 0, 0) to (1, 0, 0) enters x at 2 / 4 = 0.5 and leaves at 1, so the
  // fraction is 0.5 and the normal is -x.
  btTransform inv = pose.inverse();
  btVector3 a = inv * from, b = inv * to, d = b - a;
  btScalar enter = 0, leave = 1;
  int axis = -1;
  btScalar sign = 0;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing by d would blow up, and the ray either stays
    // between them or misses the box.
    if (btFabs(d[i]) < SIMD_EPSILON) {
      if (a[i] < -half[i] || a[i] > half[i]) return false;
      continue;
    }
    btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
    btScalar s = -1;
    // A ray running towards negative meets the positive face first, so the normal's sign flips
    // with the swap.
    if (t0 > t1) std::swap(t0, t1), s = 1;
    if (t0 > enter) enter = t0, axis = i, sign = s;
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (axis < 0) return false;  // starts inside: no hit, as for every other shape
  btVector3 n(0, 0, 0);
  n[axis] = sign;
  fraction = enter;
  normal = pose.getBasis() * n;
  return true;
}

// Solves |m + d * t| = radius for the nearer root. With radius 1 at the origin and a ray from (-3,
// 0, 0) to (1, 0, 0): a = 16, b = -12, c = 8, disc = 16, so t = (12 - 4) / 16 = 0.5.
bool RaySphere(const btVector3& center, btScalar radius, const btVector3& from, const btVector3& to,
               btScalar& fraction, btVector3& normal) {
  btVector3 d = to - from, m = from - center;
  btScalar a = d.dot(d), b = m.dot(d), c = m.dot(m) - radius * radius;
  // A zero-length segment is refused here too, before the division by a.
  if (c <= 0 || a <= 0) return false;  // starts inside
  btScalar disc = b * b - a * c;
  if (disc < 0) return false;
  btScalar t = (-b - btSqrt(disc)) / a;
  // The sphere lies behind the start or beyond the end of the segment.
  if (t < 0 || t > 1) return false;
  fraction = t;
  normal = (m + d * t).normalized();
  return true;
}

bool Exact(const btCollisionShape* shape) {
  int type = shape->getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
}

// Collects the closest accepted hit of one ray from two sources, the exact tests and Bullet's own,
// which both end in Record. It holds references to the world and the query, so it must not outlive
// the Raycast call that creates it.
struct RayCallback : btCollisionWorld::RayResultCallback {
  const World& world;
  const World::Impl& impl;
  const RayQuery& query;
  btVector3 from, to;
  ColliderId collider;
  btVector3 normal{0, 0, 0};

  RayCallback(const World& wd, const World::Impl& im, const RayQuery& q, btVector3 f, btVector3 t)
      : world(wd), impl(im), query(q), from(f), to(t) {
    // Selects the GJK cast for convex shapes that are left to Bullet.
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool Accept(ColliderId c) const {
    if (c.IsNull()) return false;
    const ColliderSlot& slot = impl.colliders[c.index];
    if (!query.hitTriggers && slot.isTrigger) return false;
    return InMask(query.layerMask, slot.layer);
  }

  void Record(ColliderId c, const btCollisionObject* object, btScalar fraction, btVector3 n) {
    // Filtering comes before the closest fraction is lowered; otherwise a rejected collider would
    // hide an accepted one behind it.
    if (!Accept(c) || fraction >= m_closestHitFraction) return;
    m_closestHitFraction = fraction;
    m_collisionObject = object;
    collider = c;
    normal = n;
  }

  void TestExact(const btCollisionObject* object, const btCollisionShape* shape,
                 const btTransform& pose, int child) {
    btScalar fraction;
    btVector3 n;
    bool hit;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      // Bullet stores box extents reduced by the collision margin; adding it back gives the full
      // box.
      hit = RayBox(pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), from,
                   to, fraction, n);
    } else {
      hit = RaySphere(pose.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius(), from,
                      to, fraction, n);
    }
    if (hit) Record(world.ColliderOf(object, child), object, fraction, n);
  }

  // Bullet asks this for each object the ray may meet. Besides filtering, it does the exact tests
  // and records their hits, so returning false can mean "already answered" as well as "ignored".
  // The cast from const is needed because Bullet declares the method const, while Raycast's
  // callback object itself is not.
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
    // Exact shapes are answered here and kept from Bullet's own test.
    auto* self = const_cast<RayCallback*>(this);
    const btCollisionShape* shape = object->getCollisionShape();
    if (Exact(shape)) {
      self->TestExact(object, shape, object->getWorldTransform(), -1);
      return false;
    }
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        // All children are checked before any is tested, so a body is answered entirely here or
        // entirely by Bullet.
        if (!Exact(compound->getChildShape(i))) return true;  // Bullet tests the whole body
      }
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        self->TestExact(object, compound->getChildShape(i),
                        object->getWorldTransform() * compound->getChildTransform(i), i);
      }
      return false;
    }
    return true;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // For a compound, Bullet passes the child index in m_triangleIndex; -1 means the object has no
    // parts to choose from.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Record(world.ColliderOf(r.m_collisionObject, child), r.m_collisionObject, r.m_hitFraction, n);
    return m_closestHitFraction;
  }
};

// Gathers the colliders touching the probe. It is called per contact point, so one collider can be
// added several times; OverlapSphere removes the repeats.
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

  // Lets every object through, since layers belong to colliders and one compound may carry
  // several; addSingleResult filters them one by one.
  bool needsCollision(btBroadphaseProxy*) const override { return true; }

  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet may pass the probe on either side, so the other object and its child index must be
    // taken from the same side.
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
  // Without a direction or a positive distance there is no segment to test; the negated comparison
  // also catches NaN.
  if (dir.SqrLength() == 0 || !(query.maxDistance > 0)) return std::nullopt;
  btVector3 from = ToBt(query.origin);
  btVector3 to = ToBt(query.origin + dir * query.maxDistance);
  RayCallback cb(*this, *impl_, query, from, to);
  impl_->world->rayTest(from, to, cb);
  if (cb.collider.IsNull()) return std::nullopt;
  RayHit hit;
  hit.collider = cb.collider;
  // The segment is exactly maxDistance long, so a fraction of 0.25 with maxDistance 20 is a
  // distance of 5.
  hit.distance = cb.m_closestHitFraction * query.maxDistance;
  hit.point = query.origin + dir * hit.distance;
  hit.normal = FromBt(cb.normal.normalized());
  return hit;
}

std::vector<ColliderId> World::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                             bool hitTriggers) const {
  if (!(radius > 0)) return {};
  btSphereShape sphere(radius);
  // The probe is never added to the world; it only lives for this one test.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb(*this, *impl_, &probe, mask, hitTriggers);
  impl_->world->contactTest(&probe, cb);
  // Sorting gives the stable order and also puts repeats side by side, as std::unique needs.
  std::sort(cb.found.begin(), cb.found.end());
  cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
  // found is a member of a local, so without the move it would be copied.
  return std::move(cb.found);
}

void World::AddExplosionForce(BodyId id, float force, Vec3 position, float radius,
                              float upwardsModifier, ForceMode mode) {
  const BodySlot* b = impl_->Find(id);
  if (!b || b->kinematic) return;
  // The origin of Bullet's body transform is the centre of mass, not the object's own origin.
  Vec3 com = FromBt(b->body->getWorldTransform().getOrigin());
  float distance = Distance(com, position);
  if (radius > 0 && distance > radius) return;
  // Force 100 with radius 10 at distance 4 gives 100 * (1 - 0.4) = 60.
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // Only the direction sees the lowered centre; the fall-off keeps the real one.
  Vec3 origin = position - Vec3::Up() * upwardsModifier;
  // With the body at (3, 0, 0), the blast at the origin and a modifier of 4, the difference is (3,
  // 4, 0) and the push goes along (0.6, 0.8, 0).
  Vec3 dir = (com - origin).Normalized();
  // The centre of mass sits exactly on the lowered centre, which leaves no direction to normalise.
  if (dir.SqrLength() == 0) dir = Vec3::Up();
  AddForce(id, dir * (force * falloff), mode);
}

}  // namespace engine::physics
