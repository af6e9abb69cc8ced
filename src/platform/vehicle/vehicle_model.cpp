/*
 * Simulates the car on top of Bullet's raycast vehicle, at two rates. Once a frame, Update chooses
 * the controls from the inputs, an external driver or the parked state; in the physics steps,
 * FixedStep turns them into gear, engine speed, wheel forces and steering. Both work on the shared
 * Impl, which registers itself with the Bullet world as an action and must leave it before it is
 * destroyed. Setters change Impl's own settings, and ApplySettings copies those that Bullet or the
 * body stores separately. Contacts go to the damage model in the car's own frame.
 */
#include "platform/vehicle/vehicle_model.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_math.h"

namespace engine::vehicle {

using physics::FromBt;
using physics::ToBt;

namespace {

constexpr float kKmh = 3.6f;

// Wheels find the ground through our world's ray cast: triggers and the car itself are not
// ground. Bullet wants a rigid body back; the static ground gets a fixed one.
struct WheelRaycaster : btVehicleRaycaster {
  physics::World& world;
  physics::BodyId self;
  // Mass 0 makes this body static in Bullet, so pushing against it moves nothing. It lives as long
  // as the raycaster, which keeps the pointer returned from castRay valid.
  btRigidBody fixed{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr)};

  WheelRaycaster(physics::World& w, physics::BodyId s) : world(w), self(s) {}

  // A null return tells Bullet the wheel found no ground. The hit is also reported as a fraction
  // of the ray: 0.6 m along a 0.8 m ray gives 0.75, from which Bullet works out the suspension
  // length.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    btVector3 d = to - from;
    float length = d.length();
    if (length <= 0) return nullptr;
    physics::RayQuery q;
    q.origin = FromBt(from);
    q.direction = FromBt(d);
    q.maxDistance = length;
    q.hitTriggers = false;
    q.ignoreBody = self;
    auto hit = world.Raycast(q);
    if (!hit) return nullptr;
    result.m_hitPointInWorld = ToBt(hit->point);
    result.m_hitNormalInWorld = ToBt(hit->normal);
    result.m_distFraction = hit->distance / length;
    btRigidBody* body = world.BulletBody(world.GetBody(hit->collider));
    return body ? body : &fixed;
  }
};

}  // namespace

// The state behind VehicleModel, and the action Bullet calls in its steps. It holds its own copy
// of the settings, so later edits to the caller's object do not reach it.
struct VehicleModel::Impl : btActionInterface {
  physics::World& world;
  VehicleSettings s;
  physics::BodyId body;
  physics::ColliderId chassis;
  // Declared before the vehicle, which keeps a plain pointer to it: members are destroyed in
  // reverse order, so the vehicle goes first.
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  Gearbox gearbox;
  VehicleControls controls = kNotControllable;
  bool canControl = true;
  bool external = false;
  bool repairRequested = false;
  SportsModeState sports;
  DamageModel damage;
  float rpm = 0;
  float steerAngle = 0;
  float forwardKmh = 0;
  float appliedDrag = -1;
  bool ownsBody = true;
  // Velocity the body moved with in the last step. Read after the step, Bullet's velocity also
  // holds the suspension's push against the next step's gravity: 0.7 km/h on a parked car.
  btVector3 stepVelocity{0, 0, 0};

  Impl(physics::World& w, const VehicleSettings& settings) : world(w), s(settings) {}

  // Column 2 of the rotation is the car's +z axis in world space. The body must exist, as there is
  // no null check here.
  btVector3 Forward() const {
    return world.BulletBody(body)->getWorldTransform().getBasis().getColumn(2);
  }

  // Mean radius of the driven wheels. The fallback keeps the result above zero when none is
  // driven, because FixedStep divides by it.
  float DrivenRadius() const {
    float sum = 0;
    int n = 0;
    for (const WheelSettings& w : s.wheels) {
      if (w.driven) sum += w.radius, ++n;
    }
    return n > 0 ? sum / static_cast<float>(n) : 0.34f;
  }

  // Copies one wheel's settings into Bullet, which keeps its own values per wheel. The index must
  // be valid in both lists.
  void ApplyWheel(int i) {
    btWheelInfo& w = vehicle->getWheelInfo(i);
    const WheelSettings& ws = s.wheels[i];
    // Bullet places the body's origin at the centre of mass, so wheel positions are shifted to it:
    // a wheel at height 0.3 with the centre of mass at -0.2 connects at 0.5.
    w.m_chassisConnectionPointCS = ToBt(ws.position - s.centerOfMass);
    w.m_wheelsRadius = ws.radius;
    w.m_suspensionRestLength1 = s.suspensionRestLength;
    w.m_suspensionStiffness = s.suspensionStiffness;
    w.m_wheelsDampingCompression = s.suspensionCompression;
    w.m_wheelsDampingRelaxation = s.suspensionRelaxation;
    // Bullet takes the travel in centimetres, so 0.2 m is passed as 20.
    w.m_maxSuspensionTravelCm = s.maxSuspensionTravel * 100.0f;
    w.m_maxSuspensionForce = s.maxSuspensionForce;
    w.m_frictionSlip = s.frictionSlip;
    w.m_rollInfluence = s.rollInfluence;
  }

  void updateAction(btCollisionWorld*, btScalar dt) override { FixedStep(static_cast<float>(dt)); }
  void debugDraw(btIDebugDraw*) override {}

  void FixedStep(float dt);
};

// One physics step, in a fixed order: speed, gearbox, engine speed, drive force, steering, wheels,
// and then the speed cap. The later stages use what the earlier ones computed, so moving one makes
// it work with the previous step's values.
void VehicleModel::Impl::FixedStep(float dt) {
  btRigidBody* chassisBody = world.BulletBody(body);
  if (!chassisBody) return;  // the owner's body went away before this vehicle did
  stepVelocity = chassisBody->getLinearVelocity();
  forwardKmh = static_cast<float>(stepVelocity.dot(Forward())) * kKmh;
  float speedMs = std::fabs(forwardKmh) / kKmh;
  // Wheel turns per minute times the final drive. At 36 km/h (10 m/s) with a radius of 0.34 m the
  // wheels turn about 281 times a minute, and a final drive of 4 makes that about 1123.
  float shaftRpm = speedMs / (2.0f * kPi * DrivenRadius()) * 60.0f * s.finalDrive;

  GearboxInput in{shaftRpm, forwardKmh, controls.throttle, controls.brake};
  // A true from the gearbox trades throttle and brake at once, as MapDrivingInputs does for
  // reverse, so steps that run before the next Update do not wait for the new mapping.
  if (gearbox.Update(s, in, dt)) std::swap(controls.throttle, controls.brake);

  // Engine speed follows the wheels in gear; with the clutch open it revs freely.
  float ratio = gearbox.Ratio(s);
  float target;
  if (ratio != 0) {
    target = shaftRpm * std::fabs(ratio);
  } else {
    // Full throttle aims halfway up the range. With limits of 800 and 6800, half throttle aims at
    // 800 + 0.5 * 0.5 * 6000 = 2300.
    target = s.minEngineRpm + controls.throttle * 0.5f * (s.maxEngineRpm - s.minEngineRpm);
  }
  target = std::clamp(target, s.minEngineRpm, s.maxEngineRpm);
  // In gear the engine is tied to the wheels and takes the value directly. With no ratio it moves
  // by at most 6000 rpm per second, which is 120 in a step of 0.02 s.
  rpm = ratio != 0 ? target : MoveTowards(std::max(rpm, s.minEngineRpm), target, 6000.0f * dt);

  // Drive force at the road, faded out over the last 2 km/h before the speed limit.
  float force = 0;
  // A ratio of 0 means no gear is engaged, so no force is passed on; any braking also cuts the
  // drive.
  if (ratio != 0 && controls.throttle > 0 && controls.brake <= 0) {
    float limit = ratio > 0 ? s.topSpeed : s.maxReverseSpeed;
    // Speed in the direction of the gear, so reversing counts as positive against its own limit.
    // With a limit of 100, the fade is 1 up to 98 km/h, 0.5 at 99 and 0 from 100 on.
    float along = ratio > 0 ? forwardKmh : -forwardKmh;
    float fade = Clamp01((limit - along) / 2.0f);
    // The ratio keeps its sign, so a reverse gear gives a negative force that drives the car
    // backwards.
    force = TorqueAt(s, rpm) * ratio * s.finalDrive / DrivenRadius() * controls.throttle * fade;
  }
  int driven = 0;
  for (const WheelSettings& w : s.wheels) driven += w.driven ? 1 : 0;

  // Steering limit shrinks with speed; the wheels turn towards it at a bounded rate.
  float limit = Lerp(s.maxSteerAngle, s.highSpeedSteerAngle,
                     std::fabs(forwardKmh) / std::max(1.0f, s.highSpeedSteerAngleAtSpeed));
  steerAngle = MoveTowards(steerAngle, controls.steering * limit, s.steerSpeed * dt);

  const int n = std::min<int>(vehicle->getNumWheels(), static_cast<int>(s.wheels.size()));
  for (int i = 0; i < n; ++i) {
    const WheelSettings& ws = s.wheels[i];
    btWheelInfo& w = vehicle->getWheelInfo(i);
    // Bullet brakes a wheel only while it has no engine force, with an impulse per step.
    float brake = controls.brake * s.brakeForce;
    // The stronger of the two brakes counts, they do not add up. The handbrake also swaps in its
    // own grip value, and the other branch must restore the normal one because Bullet keeps what
    // was last set.
    if (ws.handbrake && controls.handbrake > 0) {
      brake = std::max(brake, controls.handbrake * s.handbrakeForce);
      w.m_frictionSlip = s.handbrakeFrictionSlip;
    } else {
      w.m_frictionSlip = s.frictionSlip;
    }
    // The share is divided by the count of driven wheels, including those held by the handbrake.
    // With a force of 4000 on four driven wheels, two of them held, the free two still get 1000
    // each.
    float engine = (ws.driven && driven > 0 && brake <= 0) ? force / static_cast<float>(driven) : 0;
    vehicle->applyEngineForce(engine, i);
    // Multiplying by the step time turns the brake force into the impulse Bullet expects.
    vehicle->setBrake(engine != 0 ? 0 : brake * dt, i);
    vehicle->setSteeringValue(ws.steered ? steerAngle * kDeg2Rad : 0, i);
  }
  // Called by hand because Impl, not the Bullet vehicle, is the registered action. It has to
  // follow the loop above to use this step's forces and steering.
  vehicle->updateVehicle(dt);

  // The top speed is a promise: whatever pushed the car, it does not go faster.
  btVector3 v = chassisBody->getLinearVelocity();
  float top = std::max(0.0f, s.topSpeed) / kKmh;
  // Scales the whole vector, so the direction stays: at a top speed of 100 km/h (27.8 m/s), 30 m/s
  // is multiplied by about 0.93. Falling speed counts too.
  if (v.length() > top && v.length() > 0) chassisBody->setLinearVelocity(v * (top / v.length()));
}

// Creates a body and box collider of its own, and the destructor removes that body again. The
// world is held by reference and must outlive the model.
VehicleModel::VehicleModel(physics::World& world, const VehicleSettings& settings,
                           const physics::Pose& pose, std::uint64_t colliderUserData)
    : impl_(std::make_unique<Impl>(world, settings)) {
  Impl& m = *impl_;
  physics::BodyDef def;
  def.pose = pose;
  def.mass = settings.mass;
  def.angularDrag = settings.angularDrag;
  def.drag = DragForThrottle(0);
  def.canSleep = false;  // a sleeping chassis would stop its wheels from updating
  def.centerOfMass = settings.centerOfMass;
  m.body = world.CreateBody(def);
  physics::ColliderDef box;
  box.shape = physics::ShapeType::Box;
  box.size = settings.chassisSize;
  box.center = settings.chassisCenter;
  box.userData = colliderUserData;
  m.chassis = world.CreateCollider(m.body, box);
  BuildWheels();
}

// Uses a body that belongs to someone else: its mass, drag, centre of mass and sleep setting are
// overwritten, but it is not destroyed with the model.
VehicleModel::VehicleModel(physics::World& world, const VehicleSettings& settings,
                           physics::BodyId body)
    : impl_(std::make_unique<Impl>(world, settings)) {
  Impl& m = *impl_;
  m.body = body;
  m.ownsBody = false;
  world.SetMass(body, settings.mass);
  world.SetAngularDrag(body, settings.angularDrag);
  world.SetCenterOfMass(body, settings.centerOfMass);
  world.SetDrag(body, DragForThrottle(0));
  world.SetCanSleep(body, false);  // a sleeping chassis would stop its wheels from updating
  BuildWheels();
}

// Shared end of both constructors; the body must already exist and have its centre of mass set.
void VehicleModel::BuildWheels() {
  Impl& m = *impl_;
  m.appliedDrag = DragForThrottle(0);
  btRigidBody* chassisBody = m.world.BulletBody(m.body);
  m.raycaster = std::make_unique<WheelRaycaster>(m.world, m.body);
  btRaycastVehicle::btVehicleTuning tuning;
  m.vehicle = std::make_unique<btRaycastVehicle>(tuning, chassisBody, m.raycaster.get());
  m.vehicle->setCoordinateSystem(0, 1, 2);
  // Wheels are added in settings order, so index i means the same wheel in Bullet, in the settings
  // and in WheelPose.
  for (const WheelSettings& w : m.s.wheels) {
    // Axle along -x makes Bullet's forward +z, our nose.
    m.vehicle->addWheel(ToBt(w.position - m.s.centerOfMass), btVector3(0, -1, 0),
                        btVector3(-1, 0, 0), m.s.suspensionRestLength, w.radius, tuning, w.steered);
  }
  for (int i = 0; i < m.vehicle->getNumWheels(); ++i) m.ApplyWheel(i);
  m.rpm = m.s.minEngineRpm;
  // Registered last, because from here on a physics step may call FixedStep, which needs the
  // vehicle and its wheels.
  m.world.Bullet().addAction(impl_.get());
}

// The action leaves the world first so no step can reach a half-destroyed car. The Bullet vehicle
// goes before the body because it holds a pointer to it.
VehicleModel::~VehicleModel() {
  impl_->world.Bullet().removeAction(impl_.get());
  impl_->vehicle.reset();
  if (impl_->ownsBody) impl_->world.DestroyBody(impl_->body);
}

// Being uncontrollable wins over an external driver, whose values are overwritten. With control
// allowed, external values stay as they were last set and the shared inputs are not read.
void VehicleModel::Update() {
  Impl& m = *impl_;
  if (!m.canControl) {
    m.controls = kNotControllable;
  } else if (!m.external) {
    m.controls = MapDrivingInputs(DrivingSample::Shared(), m.s.gearbox, m.gearbox.InReverse());
    float drag = DragForThrottle(m.controls.throttle);
    // Remembering the last value means the body is touched only when the throttle opens or closes,
    // not in each frame.
    if (drag != m.appliedDrag) {
      m.world.SetDrag(m.body, drag);
      m.appliedDrag = drag;
    }
  }
  if (m.repairRequested) {
    m.damage.Repair();
    m.repairRequested = false;
  }
}

bool VehicleModel::CanControl() const {
  return impl_->canControl;
}
void VehicleModel::SetCanControl(bool canControl) {
  impl_->canControl = canControl;
}
void VehicleModel::SetExternalControls(const VehicleControls& c) {
  impl_->external = true;
  impl_->controls = {Clamp01(c.throttle), Clamp01(c.brake), std::clamp(c.steering, -1.0f, 1.0f),
                     Clamp01(c.handbrake)};
}
// The last external controls stay in force until the next Update maps the inputs.
void VehicleModel::ReleaseExternalControls() {
  impl_->external = false;
}
bool VehicleModel::ExternallyControlled() const {
  return impl_->external;
}
const VehicleControls& VehicleModel::Controls() const {
  return impl_->controls;
}
float VehicleModel::AppliedDrag() const {
  return impl_->appliedDrag;
}
// Sets controls and drag together and stores the controls without clamping, so the caller must
// keep them in range. It also marks the car as externally driven, so Update will not replace them
// from the inputs.
void VehicleModel::SetStepControls(const VehicleControls& c, float drag) {
  Impl& m = *impl_;
  m.external = true;
  m.controls = c;
  if (drag != m.appliedDrag) {
    m.world.SetDrag(m.body, drag);
    m.appliedDrag = drag;
  }
}

void VehicleModel::Reset() {
  Impl& m = *impl_;
  if (!m.world.IsValid(m.body)) return;
  physics::Pose p = m.world.GetPose(m.body);
  Vec3 fwd = p.rotation * Vec3::Forward();
  float fx = fwd.x, fz = fwd.z;
  // The compared value is a squared length, so this catches a horizontal part shorter than 0.001,
  // too small to give a dependable heading.
  if (fx * fx + fz * fz < 1e-6f) {
    // Nose straight up or down: the roof points where the nose would.
    Vec3 up = p.rotation * Vec3::Up();
    float sign = fwd.y < 0 ? 1.0f : -1.0f;
    fx = up.x * sign;
    fz = up.z * sign;
  }
  // Only the turn about the vertical is kept, pitch and roll are dropped. A nose along +x gives
  // atan2(1, 0), or 90 degrees.
  float yaw = std::atan2(fx, fz) * kRad2Deg;
  p.rotation = Quat::AngleAxis(yaw, Vec3::Up());
  p.position += Vec3{0, 3, 0};
  m.world.SetPose(m.body, p);
  m.vehicle->resetSuspension();
  // Recomputed after the body has moved, so WheelPose gives the new places before the next physics
  // step.
  for (int i = 0; i < m.vehicle->getNumWheels(); ++i) m.vehicle->updateWheelTransform(i, false);
}

void VehicleModel::RequestRepair() {
  impl_->repairRequested = true;
}
bool VehicleModel::RepairRequested() const {
  return impl_->repairRequested;
}

void VehicleModel::SetTopSpeed(float kmh) {
  impl_->s.topSpeed = ClampTopSpeed(kmh);
  ApplySettings();
}
float VehicleModel::TopSpeed() const {
  return impl_->s.topSpeed;
}
float VehicleModel::CurrentSpeed() const {
  // As a speedometer reads it: dropping onto its wheels at the spawn point or bouncing on its
  // springs is no speed, so the motion along the car's own up axis is left out.
  const Impl& m = *impl_;
  btRigidBody* chassis = m.world.BulletBody(m.body);
  btVector3 v = m.stepVelocity;
  if (chassis) {
    const btVector3 up = chassis->getWorldTransform().getBasis().getColumn(1);
    // Driving at 20 m/s while rising at 3 m/s along its own up axis reads as 72 km/h. Without a
    // body, nothing is removed and the last stored velocity is used whole.
    v -= up * v.dot(up);
  }
  return static_cast<float>(v.length()) * kKmh;
}

void VehicleModel::SetSportsMode(bool on) {
  ApplySportsMode(impl_->s, impl_->sports, on);
  ApplySettings();
}
const SportsModeState& VehicleModel::SportsMode() const {
  return impl_->sports;
}
void VehicleModel::ClearSportsModeFirstUse() {
  impl_->sports.firstUse = false;
}
void VehicleModel::SetSportsModeState(const SportsModeState& state) {
  impl_->sports = state;
}

int VehicleModel::Gear() const {
  return impl_->gearbox.Gear();
}
bool VehicleModel::InReverse() const {
  return impl_->gearbox.InReverse();
}
Gearbox& VehicleModel::GetGearbox() {
  return impl_->gearbox;
}
float VehicleModel::EngineRpm() const {
  return impl_->rpm;
}
float VehicleModel::ForwardSpeedKmh() const {
  return impl_->forwardKmh;
}
EngineSoundMix VehicleModel::EngineSound() const {
  return MixEngineSound(impl_->s, impl_->rpm, impl_->controls.throttle);
}
float VehicleModel::SteerAngle() const {
  return impl_->steerAngle;
}

VehicleSettings& VehicleModel::Settings() {
  return impl_->s;
}
const VehicleSettings& VehicleModel::Settings() const {
  return impl_->s;
}

// Must follow edits made through Settings() to mass, angular drag, centre of mass or wheel and
// suspension values, since Bullet and the body hold copies. Values such as top speed, brake force
// and steering angles are read from the settings in FixedStep and need no call. Wheels are neither
// added nor removed here; the smaller count limits the loop.
void VehicleModel::ApplySettings() {
  Impl& m = *impl_;
  m.world.SetMass(m.body, m.s.mass);
  m.world.SetAngularDrag(m.body, m.s.angularDrag);
  m.world.SetCenterOfMass(m.body, m.s.centerOfMass);
  const int n = std::min<int>(m.vehicle->getNumWheels(), static_cast<int>(m.s.wheels.size()));
  for (int i = 0; i < n; ++i) m.ApplyWheel(i);
}

physics::BodyId VehicleModel::Body() const {
  return impl_->body;
}
physics::ColliderId VehicleModel::ChassisCollider() const {
  return impl_->chassis;
}
int VehicleModel::WheelCount() const {
  return impl_->vehicle->getNumWheels();
}
// An index outside the wheels gives a default pose instead of reading past Bullet's list.
physics::Pose VehicleModel::WheelPose(int wheel) const {
  if (wheel < 0 || wheel >= WheelCount()) return {};
  return FromBt(impl_->vehicle->getWheelInfo(wheel).m_worldTransform);
}
bool VehicleModel::WheelGrounded(int wheel) const {
  if (wheel < 0 || wheel >= WheelCount()) return false;
  return impl_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

DamageModel& VehicleModel::Damage() {
  return impl_->damage;
}
const DamageModel& VehicleModel::Damage() const {
  return impl_->damage;
}

// Accepts a contact only if exactly one of the two colliders belongs to this car, and returns what
// the damage model reports for the hit.
bool VehicleModel::OnContact(const physics::ContactEvent& e) {
  Impl& m = *impl_;
  if (e.trigger) return false;
  bool isA = m.world.GetBody(e.a) == m.body;
  bool isB = m.world.GetBody(e.b) == m.body;
  if (isA == isB) return false;  // not ours (or, oddly, both ours)
  // The normal pushes a away from b; the dent goes the way the car is pushed.
  return OnImpact(e.point, isA ? e.normal : -e.normal, e.relativeSpeed);
}

bool VehicleModel::OnImpact(Vec3 point, Vec3 push, float closingSpeed) {
  Impl& m = *impl_;
  physics::Pose p = m.world.GetPose(m.body);
  Quat inv = p.rotation.Inverse();
  // The point is moved and rotated into the car's frame, while the push is a direction and is only
  // rotated. For a car at x = 10 facing +x, a hit at x = 12 becomes (0, 0, 2), ahead of its
  // origin.
  return m.damage.Hit(m.s, inv * (point - p.position), inv * push, closingSpeed);
}

}  // namespace engine::vehicle
