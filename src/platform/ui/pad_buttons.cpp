#include "platform/ui/pad_buttons.h"

#include <array>
#include <cctype>

namespace engine {

namespace {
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

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

PadButton PadButtonFromName(std::string_view name) {
  for (size_t i = 1; i < kNames.size(); ++i)
    if (SameName(kNames[i], name)) return static_cast<PadButton>(i);
  return PadButton::None;
}

std::string_view PadButtonName(PadButton b) {
  auto i = static_cast<size_t>(b);
  return i < kNames.size() ? kNames[i] : "None";
}

}  // namespace engine
