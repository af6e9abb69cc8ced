#pragma once
// The driver's discrete actions on a car, beside the four continuous driving inputs. Input
// tracks store these numbers: never renumber.
#include <cstdint>

namespace engine {

enum class DrivingAction : std::uint8_t {
  Gear = 1,     ///< the HUD's forward/reverse toggle
  Respawn = 2,  ///< the car put upright where it stands
  Repair = 3,
  Sports = 4,  ///< value 1 on, 0 off
  Cruise = 5,  ///< value: the top speed set, km/h
  Lights = 6,
  Horn = 7,
};
inline constexpr int kLastDrivingAction = 7;

}  // namespace engine
