#pragma once
// Game-controller buttons by the names data files use ("A", "RightTrigger"). The window layer
// reports their states to the UI system; triggers count as buttons once pressed past half way.
#include <string_view>

namespace engine {

enum class PadButton {
  None,
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  LeftTrigger,
  RightTrigger,
  Count
};

/// Case-insensitive; PadButton::None if unknown.
PadButton PadButtonFromName(std::string_view name);
std::string_view PadButtonName(PadButton b);

}  // namespace engine
