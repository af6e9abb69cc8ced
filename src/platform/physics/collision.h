#pragma once
// What a behaviour learns about a contact: the other collider, its object and body, and where.
#include "platform/engine/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// Handed to OnCollisionEnter. Everything names the *other* side of the contact.
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  ///< the other collider's object
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< the body carrying the other collider, if any
  Vec3 point{};                    ///< a contact point, world space
  Vec3 normal{};                   ///< pushes this side away from the other
  float relativeSpeed = 0;         ///< closing speed along the normal, m/s
};

/// First hit of Physics::Raycast.
struct RaycastHit {
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
  Collider* collider = nullptr;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;
};

}  // namespace engine
