/*
 * Places a camera around a vehicle in one of several view modes. Each Update smooths the heading,
 * derives the mode's desired position around a pivot above the car, eases towards it, shortens the
 * distance if a ray from the pivot hits something, and finally looks back at the pivot. The last
 * pose is kept between calls as the start of the next easing, and a pending snap makes one update
 * jump straight to its goal.
 */
#include "platform/vehicle/vehicle_camera_model.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_math.h"

namespace engine::vehicle {

// Builds an orthonormal right, up and forward basis by cross products. The matrix constructor
// takes its values row by row, so the three axes end up as columns.
Quat LookAlong(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() == 0) return Quat::Identity();
  Vec3 r = Cross(up, f).Normalized();
  if (r.SqrLength() == 0) r = Cross(Vec3::Forward(), f).Normalized();  // looking straight up/down
  if (r.SqrLength() == 0) r = Vec3::Right();
  Vec3 u = Cross(f, r);
  btMatrix3x3 basis(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
  btQuaternion q;
  basis.getRotation(q);
  return physics::FromBt(q).Normalized();
}

namespace {
float YawOf(Quat q) {
  Vec3 f = q * Vec3::Forward();
  // A nose pointing straight up or down has no usable yaw, so zero is returned.
  if (f.x * f.x + f.z * f.z < 1e-8f) return 0;
  return std::atan2(f.x, f.z) * kRad2Deg;
}
// Maps an angle into -180 up to but not including 180: 190 becomes -170, and -190 becomes 170
// through the correction for fmod's negative remainder.
float WrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}
}  // namespace

VehicleCameraModel::VehicleCameraModel(const VehicleCameraSettings& settings)
    : settings_(settings) {
  orbitPitch_ = settings.orbitPitch;
  KeepEnabledMode();
}

// Moves to the first enabled mode when the current one is disabled; with none enabled the mode
// stays as it is.
void VehicleCameraModel::KeepEnabledMode() {
  if (Enabled(mode_)) return;
  for (int i = 0; i < kCameraModeCount; ++i) {
    if (settings_.enabled[i]) {
      mode_ = static_cast<CameraMode>(i);
      return;
    }
  }
}

void VehicleCameraModel::SetSettings(const VehicleCameraSettings& settings) {
  settings_ = settings;
  KeepEnabledMode();
}

bool VehicleCameraModel::SetMode(CameraMode mode) {
  if (!Enabled(mode)) return false;
  mode_ = mode;
  return true;
}

void VehicleCameraModel::NextView() {
  int from = static_cast<int>(mode_);
  for (int step = 1; step < kCameraModeCount; ++step) {
    int next = (from + step) % kCameraModeCount;
    if (settings_.enabled[next]) {
      mode_ = static_cast<CameraMode>(next);
      return;
    }
  }
}

void VehicleCameraModel::Orbit(float yawDegrees, float pitchDegrees) {
  // From here on Update no longer turns the orbit by itself.
  orbitTouched_ = true;
  orbitYaw_ = WrapDegrees(orbitYaw_ + yawDegrees);
  orbitPitch_ = std::clamp(orbitPitch_ + pitchDegrees, -5.0f, 85.0f);
}

physics::Pose VehicleCameraModel::Update(float dt, const CameraTarget& target,
                                         const physics::World* world) {
  KeepEnabledMode();
  const VehicleCameraSettings& s = settings_;
  const Vec3 pivot = target.pose.position + Vec3::Up() * s.lookHeight;
  const float carYaw = YawOf(target.pose.rotation);
  // The exponential makes the easing independent of frame rate: sharpness 5 over 0.02 s covers
  // about 9.5 % of the gap, and two steps of 0.01 s cover the same.
  const float blend = snap_ ? 1.0f : 1.0f - std::exp(-s.followSharpness * std::max(0.0f, dt));
  const float turn = snap_ ? 1.0f : 1.0f - std::exp(-s.headingSharpness * std::max(0.0f, dt));
  // Wrapping the difference takes the short way round: from 170 to -170 it turns 20 degrees, not
  // -340.
  heading_ = WrapDegrees(heading_ + WrapDegrees(carYaw - heading_) * turn);
  snap_ = false;

  // The cockpit is rigidly fixed to the car, without easing or wall test. Storing the pose lets a
  // later change of view glide out from here.
  if (mode_ == CameraMode::Cockpit) {
    current_.position = target.pose.position + target.pose.rotation * s.cockpitOffset;
    current_.rotation = target.pose.rotation;
    return current_;
  }

  Vec3 desired;
  Vec3 lookUp = Vec3::Up();
  Quat headingRot = Quat::AngleAxis(heading_, Vec3::Up());
  switch (mode_) {
    case CameraMode::FarChase:
      desired = pivot + headingRot * Vec3{0, s.farChaseHeight, -s.farChaseDistance};
      break;
    case CameraMode::TopDown:
      desired = pivot + Vec3::Up() * s.topDownHeight;
      // The view runs straight down here, parallel to the world's up, so the car's nose has to
      // supply the up direction.
      lookUp = Quat::AngleAxis(carYaw, Vec3::Up()) * Vec3::Forward();  // nose to screen top
      break;
    case CameraMode::Orbit: {
      if (!orbitTouched_) orbitYaw_ = WrapDegrees(orbitYaw_ + s.orbitAutoSpeed * dt);
      Quat r = Quat::AngleAxis(carYaw + orbitYaw_, Vec3::Up()) *
               Quat::AngleAxis(orbitPitch_, Vec3::Right());
      desired = pivot + r * Vec3{0, 0, -s.orbitDistance};
      break;
    }
    default:
      desired = pivot + headingRot * Vec3{0, s.chaseHeight, -s.chaseDistance};
      break;
  }

  // Starts from the position after last frame's wall test, so the camera eases back out once an
  // obstacle is gone.
  Vec3 pos = Lerp(current_.position, desired, blend);
  if (world) {
    // Pull in front of whatever stands between the car and the camera.
    Vec3 ray = pos - pivot;
    float length = ray.Length();
    if (length > 1e-3f) {
      physics::RayQuery q;
      q.origin = pivot;
      q.direction = ray;
      // Reaching past the camera by the margin also catches a wall just behind it.
      q.maxDistance = length + s.wallMargin;
      q.layerMask = s.collisionMask;
      q.hitTriggers = false;
      q.ignoreBody = target.body;
      if (auto hit = world->Raycast(q)) {
        // With a margin of 0.3, a hit at 4 on a ray of length 6 leaves the camera 3.7 from the
        // pivot. The 0.2 minimum keeps it off the pivot, where there would be no direction to look
        // along.
        float keep = std::max(0.2f, hit->distance - s.wallMargin);
        if (keep < length) pos = pivot + ray * (keep / length);
      }
    }
  }
  current_.position = pos;
  current_.rotation = LookAlong(pivot - pos, lookUp);
  return current_;
}

}  // namespace engine::vehicle
