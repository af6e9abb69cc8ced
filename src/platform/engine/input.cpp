/*
 * Turns key changes reported between frames into held, down and up states, and combines keys, held
 * values and device values into named axes. SetKey only queues a change and BeginFrame applies the
 * queue, so key queries give the same answer throughout a frame. GetAxis builds on those key
 * states, using key lists that SetAxisKeys can replace. Rumble requests go the other way, waiting
 * in a single slot until TakeRumble collects them.
 */
#include "platform/engine/input.h"

#include "platform/engine/names.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

namespace {
struct KeyNameEntry {
  KeyCode key;
  const char* name;
};
// Built once, on first use. Order matters: where a key has two names, KeyName answers with the one
// listed first.
const std::vector<KeyNameEntry>& KeyNames() {
  static const std::vector<KeyNameEntry> names = [] {
    std::vector<KeyNameEntry> v;
    static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                    "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                    "S", "T", "U", "V", "W", "X", "Y", "Z"};
    // Counts up from the first letter, so the letters must stay contiguous in KeyCode: A + 2 has
    // to be C. The digits and function keys below depend on the same thing.
    for (int i = 0; i < 26; ++i)
      v.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), letters[i]});
    static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int i = 0; i < 10; ++i)
      v.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i), digits[i]});
    static const char* fkeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                  "F7", "F8", "F9", "F10", "F11", "F12"};
    for (int i = 0; i < 12; ++i)
      v.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i), fkeys[i]});
    v.insert(v.end(), {{KeyCode::Escape, "Escape"},
                       {KeyCode::Space, "Space"},
                       {KeyCode::Return, "Return"},
                       {KeyCode::Return, "Enter"},
                       {KeyCode::Backspace, "Backspace"},
                       {KeyCode::Tab, "Tab"},
                       {KeyCode::LeftShift, "LeftShift"},
                       {KeyCode::RightShift, "RightShift"},
                       {KeyCode::LeftControl, "LeftControl"},
                       {KeyCode::RightControl, "RightControl"},
                       {KeyCode::LeftAlt, "LeftAlt"},
                       {KeyCode::RightAlt, "RightAlt"},
                       {KeyCode::UpArrow, "Up"},
                       {KeyCode::UpArrow, "UpArrow"},
                       {KeyCode::DownArrow, "Down"},
                       {KeyCode::DownArrow, "DownArrow"},
                       {KeyCode::LeftArrow, "Left"},
                       {KeyCode::LeftArrow, "LeftArrow"},
                       {KeyCode::RightArrow, "Right"},
                       {KeyCode::RightArrow, "RightArrow"},
                       {KeyCode::Delete, "Delete"},
                       {KeyCode::Home, "Home"},
                       {KeyCode::End, "End"}});
    return v;
  }();
  return names;
}

}  // namespace

// Aliases resolve to the same key, so "Enter" and "Return" both give KeyCode::Return.
KeyCode KeyFromName(std::string_view name) {
  for (auto& e : KeyNames())
    if (SameNameIgnoringCase(e.name, name)) return e.key;
  return KeyCode::None;
}

std::string_view KeyName(KeyCode k) {
  for (auto& e : KeyNames())
    if (e.key == k) return e.name;
  return "None";
}

bool Input::anyKeyDown() const {
  return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; });
}

void Input::SetKey(KeyCode k, bool pressed) {
  // Neither value is a real key, and Count would index one past the end of the state arrays.
  if (k == KeyCode::None || k == KeyCode::Count) return;
  pending_.push_back({k, pressed});
}

void Input::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  for (auto& [k, pressed] : pending_) {
    size_t i = Index(k);
    // Edges are judged against the state left by earlier entries in the queue. A press and release
    // within one frame set both down and up and leave the key not held, so a quick tap is not
    // lost. A repeated press of a held key gives no second down.
    if (pressed && !held_[i]) down_[i] = true;
    if (!pressed && held_[i]) up_[i] = true;
    held_[i] = pressed;
  }
  pending_.clear();
}

float Input::GetAxis(std::string_view name) const {
  // A held value comes first, even when it is 0, so it overrides both keys and device.
  for (auto& [n, v] : held_axes_)
    if (n == name) return v;
  const AxisKeys* axis = name == "Horizontal" ? &horizontal_
                         : name == "Vertical" ? &vertical_
                                              : nullptr;
  float keys = 0;
  if (axis) {
    auto held = [this](const std::vector<KeyCode>& ks) {
      return std::any_of(ks.begin(), ks.end(), [this](KeyCode k) { return GetKey(k); });
    };
    // Opposite keys held together cancel: 1 - 1 = 0. The device value then decides, just as when
    // no key is held.
    if (held(axis->positive)) keys += 1;
    if (held(axis->negative)) keys -= 1;
  }
  if (keys != 0) return keys;
  for (auto& [n, v] : device_axes_)
    if (n == name) return v;
  return 0;
}

void Input::Rumble(float strength, float seconds) {
  strength = std::clamp(strength, 0.0f, 1.0f);
  // A weaker request cannot replace a waiting one, but an equally strong one does and brings its
  // own duration. A strength or duration of zero or less is ignored, so it does not stop a waiting
  // rumble.
  if (strength <= 0 || seconds <= 0 || strength < rumble_.strength) return;
  rumble_ = {strength, seconds};
}

// Emptying the slot means a request is handed out once, and a weaker one can be accepted
// afterwards.
Input::RumbleRequest Input::TakeRumble() {
  RumbleRequest r = rumble_;
  rumble_ = {};
  return r;
}

void Input::SetAxisKeys(std::string_view name, std::vector<KeyCode> negative,
                        std::vector<KeyCode> positive) {
  AxisKeys* axis = name == "Horizontal" ? &horizontal_ : name == "Vertical" ? &vertical_ : nullptr;
  if (!axis) return;
  // GetAxis later uses these keys as array indexes, so the two values that are not keys are
  // removed here. A list left empty means that side has no key.
  auto bound = [](std::vector<KeyCode> ks) {
    std::erase_if(ks, [](KeyCode k) { return k == KeyCode::None || k == KeyCode::Count; });
    return ks;
  };
  axis->negative = bound(std::move(negative));
  axis->positive = bound(std::move(positive));
}

}  // namespace engine
