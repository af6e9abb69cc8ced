/*
 * Forwards a component's calls to the body that the physics world holds for it. While the
 * component is enabled, system_ is set; most methods take the world from it and ask bodyId() for
 * the body, which may first flush the system. While it is disabled, velocities read as zero, and
 * forces and moves are dropped, but mass, drag and the kinematic flag are still kept in the
 * fields.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/physics_system.h"

#include <algorithm>

namespace engine {

void Rigidbody::OnEnable() {
  system_ = &PhysicsSystem::Current();
  system_->Add(this);
}

void Rigidbody::OnDisable() {
  if (system_) system_->Remove(this);
  system_ = nullptr;
}

physics::BodyId Rigidbody::bodyId() const {
  // The id can still be null after Add, so it is flushed here. A force or velocity given right
  // after enabling then has a body to act on.
  if (system_ && body_.IsNull()) system_->Flush();
  return body_;
}

namespace {
// The world of a registered body, or nullptr while the component is off.
physics::World* WorldOf(PhysicsSystem* s) {
  return s ? &s->world() : nullptr;
}
}  // namespace

Vec3 Rigidbody::velocity() const {
  auto* w = WorldOf(system_);
  return w ? w->GetVelocity(bodyId()) : Vec3{};
}
void Rigidbody::SetVelocity(Vec3 v) {
  if (auto* w = WorldOf(system_)) w->SetVelocity(bodyId(), v);
}
Vec3 Rigidbody::angularVelocity() const {
  auto* w = WorldOf(system_);
  return w ? w->GetAngularVelocity(bodyId()) : Vec3{};
}
void Rigidbody::SetAngularVelocity(Vec3 v) {
  if (auto* w = WorldOf(system_)) w->SetAngularVelocity(bodyId(), v);
}
void Rigidbody::SetMass(float m) {
  mass = m;
  if (auto* w = WorldOf(system_)) w->SetMass(bodyId(), m);
}
void Rigidbody::SetDrag(float d) {
  drag = d;
  if (auto* w = WorldOf(system_)) w->SetDrag(bodyId(), d);
}
void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (auto* w = WorldOf(system_)) w->SetKinematic(bodyId(), kinematic);
}
bool Rigidbody::IsSleeping() const {
  auto* w = WorldOf(system_);
  return w && w->IsSleeping(bodyId());
}
void Rigidbody::Sleep() {
  if (auto* w = WorldOf(system_)) w->Sleep(bodyId());
}
void Rigidbody::WakeUp() {
  if (auto* w = WorldOf(system_)) w->WakeUp(bodyId());
}
void Rigidbody::AddForce(Vec3 force, physics::ForceMode mode) {
  if (auto* w = WorldOf(system_)) w->AddForce(bodyId(), force, mode);
}
void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, physics::ForceMode mode) {
  if (auto* w = WorldOf(system_)) w->AddForceAtPosition(bodyId(), force, position, mode);
}
void Rigidbody::AddTorque(Vec3 torque, physics::ForceMode mode) {
  if (auto* w = WorldOf(system_)) w->AddTorque(bodyId(), torque, mode);
}
void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier,
                                  physics::ForceMode mode) {
  if (auto* w = WorldOf(system_)) {
    w->AddExplosionForce(bodyId(), force, position, radius, upwardsModifier, mode);
  }
}
physics::Pose Rigidbody::interpolatedPose() const {
  auto* w = WorldOf(system_);
  if (!w) return {transform()->position(), transform()->rotation()};
  const TimeState& t = Engine::Current().time();
  // With time 1.03, fixedTime 1.02 and a step of 0.02, alpha is 0.5, halfway between the last two
  // poses. A step of zero gives 1, the latest pose.
  double alpha = t.fixedDeltaTime > 0 ? (t.time - t.fixedTime) / t.fixedDeltaTime : 1.0;
  return w->GetInterpolatedPose(bodyId(), static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

void Rigidbody::MovePosition(Vec3 position) {
  if (auto* w = WorldOf(system_)) {
    // The current pose is read first so that the body keeps its rotation.
    physics::Pose p = w->GetPose(bodyId());
    p.position = position;
    w->SetPose(bodyId(), p);
    transform()->SetPosition(position);
    lastPosition_ = transform()->position();
  }
}

}  // namespace engine
