/*
 * Describes the physics components, the animation records and the animator controller asset to the
 * engine's Registry, pairing a text name with a C++ member pointer for each field. The two
 * collider templates register the fields their family shares and hand back the builder, so the
 * caller chains on what is special to one shape. Everything hangs off the single Registry that
 * Registry::Get returns, and nothing is simulated here.
 */
#include "platform/physics/physics_registry.h"

#include "platform/engine/registry.h"
#include "platform/physics/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
// Fields every 3D collider has, registered on each concrete type (the base is abstract).
template <class C>
TypeBuilder<C> ColliderType() {
  // A pointer to a member inherited from a base has the base's type, so `&C::isTrigger` alone
  // would not name C. The cast turns it into a pointer to a member of C, the type this builder is
  // for.
  return Registry::Get()
      .Component<C>()
      .Field("isTrigger", static_cast<bool C::*>(&C::isTrigger))
      .Field("center", static_cast<Vec3 C::*>(&C::center));
}
// The 2D twin of ColliderType: it needs the same casts, but the shared place field is a Vec2
// called "offset" instead of a Vec3 called "center".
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
  // PhysicsSystem::CreateBody copies these seven fields into the body's definition. A new field
  // that should shape the body needs a line there as well as here.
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
  // The shared fields come first and the shape's own follow, so BoxCollider ends up with
  // isTrigger, center and size.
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
  // Velocity is the one field offered here; PhysicsSystem reads it when it creates the 2D body and
  // again in each fixed step.
  r.Component<Rigidbody2D>().Field("velocity", &Rigidbody2D::velocity);

  // From here on the records run from the inside out: a key comes before the track that lists
  // keys, and tracks and events before the clip that lists them.
  r.Record<TransformKey>("TransformKey")
      .Field("time", &TransformKey::time)
      .Field("position", &TransformKey::position)
      .Field("rotation", &TransformKey::rotation)
      .Field("scale", &TransformKey::scale);
  r.Record<AnimationTrack>("AnimationTrack")
      .Field("path", &AnimationTrack::path)
      .Field("position", &AnimationTrack::position)
      .Field("rotation", &AnimationTrack::rotation)
      .Field("scale", &AnimationTrack::scale)
      .Field("keys", &AnimationTrack::keys);
  r.Record<AnimationEvent>("AnimationEvent")
      .Field("time", &AnimationEvent::time)
      .Field("function", &AnimationEvent::function)
      .Field("stringParameter", &AnimationEvent::stringParameter)
      .Field("floatParameter", &AnimationEvent::floatParameter)
      .Field("useFloat", &AnimationEvent::useFloat);
  r.Record<AnimationClip>("AnimationClip")
      .Field("name", &AnimationClip::name)
      .Field("length", &AnimationClip::length)
      .Field("loop", &AnimationClip::loop)
      .Field("tracks", &AnimationClip::tracks)
      .Field("events", &AnimationClip::events);
  r.Record<AnimatorParameter>("AnimatorParameter")
      .Field("name", &AnimatorParameter::name)
      .Field("defaultValue", &AnimatorParameter::defaultValue);
  r.Record<AnimatorCondition>("AnimatorCondition")
      .Field("parameter", &AnimatorCondition::parameter)
      .Field("value", &AnimatorCondition::value);
  r.Record<AnimatorTransition>("AnimatorTransition")
      .Field("from", &AnimatorTransition::from)
      .Field("to", &AnimatorTransition::to)
      .Field("conditions", &AnimatorTransition::conditions)
      .Field("blendTime", &AnimatorTransition::blendTime);
  // The registered name differs from the C++ one: the text says "AnimatorState", the struct is
  // AnimatorStateDef. Lookups by name need the text.
  r.Record<AnimatorStateDef>("AnimatorState")
      .Field("name", &AnimatorStateDef::name)
      .Field("clip", &AnimatorStateDef::clip)
      .Field("speed", &AnimatorStateDef::speed);
  // Registered as an asset, not as a plain record like the parts above, and placed after the
  // parameter, transition and state records its fields list.
  r.Asset<AnimatorController, DataAsset>("AnimatorController")
      .Field("parameters", &AnimatorController::parameters)
      .Field("states", &AnimatorController::states)
      .Field("defaultState", &AnimatorController::defaultState)
      .Field("transitions", &AnimatorController::transitions);
  r.Component<Animator>().Field("controller", &Animator::controller);
}

}  // namespace engine
