/*
 * Converts between buttons and their names through one table indexed by the enum's value.
 */
#include "platform/ui/pad_buttons.h"

#include "platform/engine/names.h"

#include <array>

namespace engine {

namespace {
// Entry i names the enumerator whose value is i, so a reordered or added button needs the same
// change here.
constexpr std::array<std::string_view, static_cast<size_t>(PadButton::Count)> kNames = {
    "None",
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "LeftStick",
    "RightStick",
    "LeftShoulder",
    "RightShoulder",
    "DPadUp",
    "DPadDown",
    "DPadLeft",
    "DPadRight",
    "LeftTrigger",
    "RightTrigger"};

}  // namespace

PadButton PadButtonFromName(std::string_view name) {
  for (size_t i = 1; i < kNames.size(); ++i)
    if (SameNameIgnoringCase(kNames[i], name)) return static_cast<PadButton>(i);
  return PadButton::None;
}

std::string_view PadButtonName(PadButton b) {
  // A negative or too large value becomes an index past the table and reads as "None".
  auto i = static_cast<size_t>(b);
  return i < kNames.size() ? kNames[i] : "None";
}

}  // namespace engine
