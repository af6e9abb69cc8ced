#pragma once
// Value types of the 3D physics world: handles, descriptions of bodies and colliders, contact
// events and query results. Units: metres, kilograms, seconds; angles in degrees.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace engine::physics {

/// Handle of a rigid body: slot index plus generation, so a stale handle is caught.
struct BodyId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  ///< 0 never names a live body.
  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const BodyId&) const = default;
};

/// Handle of a collider, attached to a body or standing on its own (static).
struct ColliderId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const ColliderId&) const = default;
  constexpr auto operator<=>(const ColliderId&) const = default;
};

/// A position and rotation in world space.
struct Pose {
  Vec3 position{};
  Quat rotation = Quat::Identity();
};

enum class ShapeType { Box, Sphere, Capsule, Cylinder, ConvexHull };

/// Axis along which a capsule or cylinder stands, in the collider's own frame.
enum class Axis { X = 0, Y = 1, Z = 2 };

/// Bits of `BodyDef::constraints`: frozen position and rotation axes.
enum Constraint : std::uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezePositionZ = 1u << 2,
  kFreezeRotationX = 1u << 3,
  kFreezeRotationY = 1u << 4,
  kFreezeRotationZ = 1u << 5,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// How a force reaches a body, as game code is used to naming it.
enum class ForceMode {
  Force,           ///< newtons, spread over the next step
  Impulse,         ///< newton-seconds, at once
  Acceleration,    ///< metres per second squared, ignores mass
  VelocityChange,  ///< metres per second, at once, ignores mass
};

struct BodyDef {
  Pose pose{};                ///< pose of the object that carries the body
  float mass = 1.0f;          ///< kilograms; must be above 0
  float drag = 0.0f;          ///< linear drag: v *= 1 / (1 + drag * dt) per step
  float angularDrag = 0.05f;  ///< the same rule for the angular velocity
  bool kinematic = false;     ///< moved by SetPose only, pushes others, feels nothing
  bool useGravity = true;
  bool canSleep = true;
  std::uint32_t constraints = kFreezeNone;  ///< `Constraint` bits
  Vec3 centerOfMass{};                      ///< in the object's frame
  Vec3 velocity{};
  Vec3 angularVelocity{};  ///< radians per second, world axes
};

struct ColliderDef {
  ShapeType shape = ShapeType::Box;
  Vec3 center{};                     ///< offset from the carrying object, in its frame
  Quat rotation = Quat::Identity();  ///< rotation relative to the carrying object
  Vec3 size{1, 1, 1};                ///< box: full extents
  float radius = 0.5f;               ///< sphere, capsule, cylinder
  float height = 2.0f;               ///< capsule (end to end, caps included), cylinder
  Axis direction = Axis::Y;          ///< capsule and cylinder
  std::vector<Vec3> points;          ///< convex hull: the mesh vertices, in the object's frame
  bool isTrigger = false;
  int layer = 0;  ///< 0..31, tested against query masks
  float friction = 0.6f;
  float restitution = 0.0f;
  std::uint64_t userData = 0;  ///< free for the owner (the component layer keeps its id here)
};

/// A collider pair that started touching during the last step. `a` and `b` are ordered by id.
struct ContactEvent {
  ColliderId a;
  ColliderId b;
  bool trigger = false;        ///< at least one of the two is a trigger
  Vec3 point{};                ///< a contact point, world space (solid contacts)
  Vec3 normal{};               ///< from b towards a, world space (solid contacts)
  float relativeSpeed = 0.0f;  ///< closing speed along the normal at the point, m/s
};

struct RayHit {
  Vec3 point{};
  Vec3 normal{};
  float distance = 0.0f;
  ColliderId collider;
};

/// Bit mask of the 32 layers; bit n set = layer n is seen.
using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

struct RayQuery {
  Vec3 origin{};
  Vec3 direction{0, 0, 1};  ///< need not be normalised
  float maxDistance = 1000.0f;
  LayerMask layerMask = kAllLayers;
  bool hitTriggers = true;
  BodyId ignoreBody{};  ///< colliders of this body are not hit (a camera's own car)
};

struct WorldSettings {
  Vec3 gravity{0, -9.81f, 0};
  float fixedStep = 0.02f;  ///< the step Step() is usually called with; drag is tuned for it
};

}  // namespace engine::physics
