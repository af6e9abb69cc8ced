#pragma once
// The physics world of the running engine, as one of its systems. In each fixed step (after
// every FixedUpdate) it creates what was added, moves bodies and static colliders that game code
// moved, steps the 3D world and the 2D layer, writes the bodies' poses back to their objects and
// then calls OnCollisionEnter, OnTriggerEnter and OnTriggerEnter2D.
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/physics/world.h"
#include "platform/physics/world2d.h"

namespace engine {

class Collider;
class Collider2D;
class Rigidbody;
class Rigidbody2D;

class PhysicsSystem : public System {
 public:
  /// The physics system of `engine`, added on first use.
  static PhysicsSystem& Of(Engine& engine);
  static PhysicsSystem& Current() { return Of(Engine::Current()); }
  /// `objects`: the table of the engine it steps in, where the colliders' ids are read.
  explicit PhysicsSystem(const ObjectTable& objects) : objects_(objects) {}

  physics::World& world() { return world_; }
  physics::World2D& world2d() { return world2d_; }

  void FixedStep(float dt) override;

  /// Creates bodies and colliders added since the last step (queries call it too).
  void Flush();

  // Registration by the components (OnEnable / OnDisable).
  void Add(Rigidbody* body);
  void Remove(Rigidbody* body);
  void Add(Collider* collider);
  void Remove(Collider* collider);
  void Add(Rigidbody2D* body);
  void Remove(Rigidbody2D* body);
  void Add(Collider2D* collider);
  void Remove(Collider2D* collider);

  /// The collider component behind a world collider, or nullptr.
  Collider* ColliderOf(physics::ColliderId id) const;
  Collider2D* ColliderOf(physics::Collider2DId id) const;

 private:
  void CreateBody(Rigidbody* rb);
  void CreateCollider(Collider* c);
  void CreateBody2D(Rigidbody2D* rb);
  void CreateCollider2D(Collider2D* c);
  void PushTransforms();
  void PullTransforms();
  void Sync2D();
  void Dispatch();
  void Dispatch2D();

  const ObjectTable& objects_;
  physics::World world_;
  physics::World2D world2d_;
  std::vector<Ref<Rigidbody>> bodies_;
  std::vector<Ref<Collider>> colliders_;
  std::vector<Ref<Rigidbody2D>> bodies2d_;
  std::vector<Ref<Collider2D>> colliders2d_;
  bool dirty_ = false;     // something was added: Flush has work
  bool reattach_ = false;  // bodies came or went: colliders check which body carries them
  // Copies of the worlds' events, sized up front so the first ones of a level do not allocate.
  std::vector<physics::ContactEvent> contacts_ = Reserved<physics::ContactEvent>();
  std::vector<physics::Trigger2DEvent> events2d_ = Reserved<physics::Trigger2DEvent>();
  template <class T>
  static std::vector<T> Reserved() {
    std::vector<T> v;
    v.reserve(64);
    return v;
  }
};

}  // namespace engine
