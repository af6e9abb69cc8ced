#pragma once
// The four driving inputs of a world: the HUD (a replay, the autopilot) writes them, the vehicle
// controller reads them once per frame. Each engine has its own set; the names below reach the
// set of the engine that is stepping (or was made current), so the game reads them as plain
// numbers while two engines in one process drive apart.

namespace engine {

struct DrivingInputValues {
  float accel = 0;      ///< throttle, -1..1 (negative gives no throttle)
  float brake = 0;      ///< brake, 0 or 1
  float handBrake = 0;  ///< handbrake, 0 or 1
  float turn = 0;       ///< steering, about -1..1, negative to the left
};

namespace detail {
inline DrivingInputValues spareDrivingInputs;
// Kept by the engine whenever the current engine changes, so a read is one load.
inline DrivingInputValues* currentDrivingInputs = &spareDrivingInputs;
}  // namespace detail

/// The set of the current engine; with no engine at all (a bare physics world in a benchmark),
/// one spare set.
inline DrivingInputValues& CurrentDrivingInputs() {
  return *detail::currentDrivingInputs;
}

/// One of the four, read and written like a float.
class DrivingInput {
 public:
  explicit constexpr DrivingInput(float DrivingInputValues::*value) : value_(value) {}
  DrivingInput(const DrivingInput&) = delete;
  operator float() const { return CurrentDrivingInputs().*value_; }
  DrivingInput& operator=(float v) {
    CurrentDrivingInputs().*value_ = v;
    return *this;
  }
  // `a = b = 0` assigns the value, never which input a name stands for.
  DrivingInput& operator=(const DrivingInput& other) { return *this = static_cast<float>(other); }

 private:
  float DrivingInputValues::*value_;
};

struct DrivingInputs {
  static inline DrivingInput accelVal{&DrivingInputValues::accel};
  static inline DrivingInput brakeVal{&DrivingInputValues::brake};
  static inline DrivingInput handBrakeVal{&DrivingInputValues::handBrake};
  static inline DrivingInput turnVal{&DrivingInputValues::turn};
};

}  // namespace engine
