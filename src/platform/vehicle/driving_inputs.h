#pragma once
// The four shared driving inputs: one set for the whole program. The HUD (and later scripts,
// replays, an autopilot) write them; the vehicle controller reads them once per frame.

namespace engine {

struct DrivingInputs {
  static inline float accelVal = 0;      ///< throttle, -1..1 (negative gives no throttle)
  static inline float brakeVal = 0;      ///< brake, 0 or 1
  static inline float handBrakeVal = 0;  ///< handbrake, 0 or 1
  static inline float turnVal = 0;       ///< steering, about -1..1, negative to the left
};

}  // namespace engine
