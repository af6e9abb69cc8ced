#pragma once
// Small scenes for the world tests: a ground slab, boxes and balls.
#include "platform/physics/world.h"

namespace engine::physics::testing {

inline ColliderDef Box(Vec3 size, bool trigger = false, int layer = 0) {
  ColliderDef d;
  d.shape = ShapeType::Box;
  d.size = size;
  d.isTrigger = trigger;
  d.layer = layer;
  return d;
}

inline ColliderDef Ball(float radius, bool trigger = false, int layer = 0) {
  ColliderDef d;
  d.shape = ShapeType::Sphere;
  d.radius = radius;
  d.isTrigger = trigger;
  d.layer = layer;
  return d;
}

/// A 40 x 1 x 40 static slab whose top face is at y = 0.
inline ColliderId AddGround(World& world) {
  return world.CreateStaticCollider({{0, -0.5f, 0}}, Box({40, 1, 40}));
}

inline BodyId AddBody(World& world, Vec3 position, float mass = 1.0f) {
  BodyDef def;
  def.pose.position = position;
  def.mass = mass;
  return world.CreateBody(def);
}

inline void StepFor(World& world, float seconds, float dt = 0.02f) {
  for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) world.Step(dt);
}

}  // namespace engine::physics::testing
