// Contact collection after a step: which collider pairs touch, which of them began.
#include <algorithm>

#include "platform/physics/world_impl.h"

namespace engine::physics {

namespace {

// Bullet keeps points a little apart before it drops them; only these count as touching.
constexpr float kTouchDistance = 0.001f;

btVector3 PointVelocity(const World::Impl& w, const btCollisionObject* object, btVector3 point) {
  int body = object->getUserIndex() - 1;
  if (body < 0 || object->getUserIndex2() >= 0) return {0, 0, 0};  // static or trigger object
  const BodySlot& b = w.bodies[body];
  btVector3 arm = point - b.body->getWorldTransform().getOrigin();
  return b.preVelocity + b.preAngular.cross(arm);
}

}  // namespace

void World::CollectContacts() {
  Impl& w = *impl_;
  btDispatcher& dispatcher = *w.dispatcher;
  tracker_.BeginRound();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > kTouchDistance) continue;
      ColliderId c0 = ColliderOf(m->getBody0(), p.m_index0);
      ColliderId c1 = ColliderOf(m->getBody1(), p.m_index1);
      if (c0.IsNull() || c1.IsNull() || c0 == c1) continue;
      tracker_.Touch(MakePair(Key(c0), Key(c1)));
    }
  }
  std::vector<PairKey>& begun = begun_;
  tracker_.EndRound(begun);
  if (begun.empty()) return;

  // A second pass only for the pairs that began: find their deepest point for the event. The
  // events get room for as many pairs as may begin, so a busier step allocates nothing.
  if (contacts_.capacity() < begun.capacity()) {
    contacts_.reserve(begun.capacity());
    depth_.reserve(begun.capacity());
  }
  contacts_.resize(begun.size());
  std::vector<float>& depth = depth_;
  depth.assign(begun.size(), kTouchDistance * 2);
  for (std::size_t k = 0; k < begun.size(); ++k) {
    contacts_[k] = ContactEvent{};
    contacts_[k].a = FromKey(begun[k].a);
    contacts_[k].b = FromKey(begun[k].b);
    contacts_[k].trigger =
        w.colliders[contacts_[k].a.index].isTrigger || w.colliders[contacts_[k].b.index].isTrigger;
  }
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > kTouchDistance) continue;
      ColliderId c0 = ColliderOf(m->getBody0(), p.m_index0);
      ColliderId c1 = ColliderOf(m->getBody1(), p.m_index1);
      if (c0.IsNull() || c1.IsNull() || c0 == c1) continue;
      PairKey key = MakePair(Key(c0), Key(c1));
      auto it = std::lower_bound(begun.begin(), begun.end(), key);
      if (it == begun.end() || !(*it == key)) continue;
      std::size_t k = static_cast<std::size_t>(it - begun.begin());
      if (p.getDistance() >= depth[k]) continue;
      depth[k] = p.getDistance();
      ContactEvent& e = contacts_[k];
      // Bullet's normal points from body 1 towards body 0; ours from b towards a.
      bool zeroIsA = Key(c0) == key.a;
      const btCollisionObject* objA = zeroIsA ? m->getBody0() : m->getBody1();
      const btCollisionObject* objB = zeroIsA ? m->getBody1() : m->getBody0();
      btVector3 n = zeroIsA ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
      btVector3 point = p.getPositionWorldOnB();
      e.point = FromBt(point);
      e.normal = FromBt(n);
      btVector3 rel = PointVelocity(w, objA, point) - PointVelocity(w, objB, point);
      e.relativeSpeed = std::max(0.0f, -static_cast<float>(rel.dot(n)));
    }
  }
}

}  // namespace engine::physics
