#pragma once
// The vehicle camera's rig, apart from any scene object: view modes a vehicle template turns on
// or off, "next view", and a smooth follow that does not pass through walls.
#include <array>

#include "platform/physics/world.h"

namespace engine::vehicle {

enum class CameraMode { Chase = 0, FarChase = 1, TopDown = 2, Cockpit = 3, Orbit = 4 };
constexpr int kCameraModeCount = 5;

struct VehicleCameraSettings {
  /// Which modes "next view" visits, indexed by CameraMode.
  std::array<bool, kCameraModeCount> enabled{true, true, true, true, true};
  float chaseDistance = 6.0f, chaseHeight = 2.2f;
  float farChaseDistance = 11.0f, farChaseHeight = 4.0f;
  float topDownHeight = 16.0f;
  Vec3 cockpitOffset{-0.35f, 1.2f, 0.1f};  ///< driver's eye, vehicle frame
  float orbitDistance = 7.0f;
  float orbitPitch = 20.0f;       ///< degrees above the horizon
  float orbitAutoSpeed = 15.0f;   ///< degrees per second when nobody turns it
  float lookHeight = 1.0f;        ///< the aim point above the vehicle's origin
  float followSharpness = 6.0f;   ///< 1/s: how fast the position catches up
  float headingSharpness = 4.0f;  ///< 1/s: how fast the chase turns behind the car
  float wallMargin = 0.3f;        ///< kept between camera and a wall
  physics::LayerMask collisionMask = physics::kAllLayers;
};

/// What the camera follows this frame.
struct CameraTarget {
  physics::Pose pose{};
  physics::BodyId body{};  ///< its own colliders never block the view
};

class VehicleCameraModel {
 public:
  explicit VehicleCameraModel(const VehicleCameraSettings& settings = {});

  VehicleCameraSettings& Settings() { return settings_; }
  /// New settings; a mode they turn off gives way to the first enabled one.
  void SetSettings(const VehicleCameraSettings& settings);
  CameraMode Mode() const { return mode_; }
  /// Switches to `mode` if it is enabled; returns whether it did.
  bool SetMode(CameraMode mode);
  /// The next enabled mode after the current one, wrapping to the first; stays when no other
  /// mode is enabled.
  void NextView();
  /// Turns the orbit view by the given degrees (touch drag); stops its automatic turning.
  void Orbit(float yawDegrees, float pitchDegrees);
  /// The next Update jumps to its place instead of gliding (a new target, a respawn).
  void Snap() { snap_ = true; }

  /// One frame: where the camera stands and looks. `world` may be null (no wall checks).
  physics::Pose Update(float dt, const CameraTarget& target, const physics::World* world);
  const physics::Pose& Current() const { return current_; }

 private:
  bool Enabled(CameraMode m) const { return settings_.enabled[static_cast<int>(m)]; }
  void KeepEnabledMode();

  VehicleCameraSettings settings_;
  CameraMode mode_ = CameraMode::Chase;
  physics::Pose current_{};
  float heading_ = 0;  // smoothed yaw of the chase views, degrees
  float orbitYaw_ = 0, orbitPitch_ = 0;
  bool orbitTouched_ = false;
  bool snap_ = true;
};

/// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
Quat LookAlong(Vec3 forward, Vec3 up);

}  // namespace engine::vehicle
