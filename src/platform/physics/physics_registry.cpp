#include "platform/physics/physics_registry.h"

#include "platform/engine/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
// Fields every 3D collider has, registered on each concrete type (the base is abstract).
template <class C>
TypeBuilder<C> ColliderType() {
  return Registry::Get()
      .Component<C>()
      .Field("isTrigger", static_cast<bool C::*>(&C::isTrigger))
      .Field("center", static_cast<Vec3 C::*>(&C::center));
}
template <class C>
TypeBuilder<C> Collider2DType() {
  return Registry::Get()
      .Component<C>()
      .Field("isTrigger", static_cast<bool C::*>(&C::isTrigger))
      .Field("offset", static_cast<Vec2 C::*>(&C::offset));
}
}  // namespace

void RegisterPhysicsTypes() {
  Registry& r = Registry::Get();
  r.Component<Rigidbody>()
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints)
      .Field("centerOfMass", &Rigidbody::centerOfMass)
      .Method("WakeUp", &Rigidbody::WakeUp)
      .Method("Sleep", &Rigidbody::Sleep);
  ColliderType<BoxCollider>().Field("size", &BoxCollider::size);
  ColliderType<SphereCollider>().Field("radius", &SphereCollider::radius);
  ColliderType<CapsuleCollider>()
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
  ColliderType<MeshCollider>()
      .Field("vertices", &MeshCollider::vertices)
      .Field("convex", &MeshCollider::convex);
  Collider2DType<CircleCollider2D>().Field("radius", &CircleCollider2D::radius);
  Collider2DType<BoxCollider2D>().Field("size", &BoxCollider2D::size);
  r.Component<Rigidbody2D>().Field("velocity", &Rigidbody2D::velocity);
}

}  // namespace engine
