/*
 * Maps each driving control to two keys and one controller button, by laying the player's stored
 * choices over a built-in table of shipped bindings. Reads go to the settings store each time and
 * fall back to the table, so nothing is cached here. Binding checks the wanted key or button
 * against the reserved ones and then against the bindings in force, and writes only when both
 * checks pass. Widgets and the steering axis hold copies, so a changed binding reaches them when
 * ApplyTo runs again.
 */
#include "hud/key_bindings.h"

#include <stdexcept>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/settings_store.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace game {

namespace {

using engine::KeyCode;
using engine::PadButton;

const std::array<DriveActionInfo, kDriveActionCount>& Table() {
  using K = KeyCode;
  using P = PadButton;
  // Rows must stay in DriveAction order, because InfoOf indexes the table by the enum's value:
  // Brake is 1, so it reads the second row.
  static const std::array<DriveActionInfo, kDriveActionCount> table{{
      {"accelerate", "Accelerate", "Accelerator", {K::W, K::UpArrow}, P::RightTrigger},
      {"brake", "Brake / reverse", "Brake", {K::S, K::DownArrow}, P::LeftTrigger},
      {"handbrake", "Handbrake", "Handbrake", {K::Space, K::None}, P::A},
      {"steerLeft", "Steer left", "Left", {K::A, K::LeftArrow}, P::DPadLeft},
      {"steerRight", "Steer right", "Right", {K::D, K::RightArrow}, P::DPadRight},
      {"gear", "Gear", "Gear", {K::G, K::None}, P::X},
      {"camera", "Camera", "CameraButton", {K::C, K::None}, P::Y},
      {"layout", "Steering layout", "Layout", {K::V, K::None}, P::Back},
      {"respawn", "Respawn", "Respawn", {K::R, K::None}, P::DPadUp},
      {"repair", "Repair", "Repair", {K::E, K::None}, P::None},
      {"sports", "Sports mode", "Sports", {K::T, K::None}, P::LeftShoulder},
      {"cruise", "Cruise control", "Cruise", {K::K, K::None}, P::RightShoulder},
      {"headlights", "Headlights", "Headlights", {K::L, K::None}, P::None},
      {"seatbelt", "Seatbelt", "Seatbelt", {K::B, K::None}, P::None},
      {"horn", "Horn", "Horn", {K::H, K::None}, P::LeftStick},
      {"dipper", "Dipper", "Dipper", {K::F, K::None}, P::None},
      {"radio", "Radio", "Radio", {K::M, K::None}, P::None},
      {"pause", "Pause", "PauseButton", {K::P, K::None}, P::Start},
  }};
  return table;
}

// Keys and buttons the game answers to outside the mapping: the back key, the screenshot,
// overlay and fullscreen keys, the controller's back and home buttons.
bool Reserved(KeyCode k) {
  return k == KeyCode::Escape || k == KeyCode::F1 || k == KeyCode::F3 || k == KeyCode::F11;
}
bool Reserved(PadButton b) {
  return b == PadButton::B || b == PadButton::Guide;
}

// Brake with part "key1" gives "controls.brake.key1". Changing an id in the table would leave the
// player's saved binding under the old name, unread.
std::string SettingKey(DriveAction a, const char* part) {
  return std::string("controls.") + InfoOf(a).id + "." + part;
}
const char* SlotName(int slot) {
  return slot == 0 ? "key1" : "key2";
}
// Runs before a slot indexes the keys array, which does no bounds check of its own, and before
// SlotName, which would turn any slot but 0 into "key2".
void CheckSlot(int slot) {
  if (slot < 0 || slot >= kKeySlots) throw std::out_of_range("key slot " + std::to_string(slot));
}

engine::SettingsStore& Store() {
  return engine::Engine::Current().settings();
}

// A stored number outside the enum (a hand-edited file) reads as the shipped binding.
template <class E>
E Stored(const std::string& key, E fallback) {
  int v = Store().GetInt(key, static_cast<int>(fallback));
  if (v < 0 || v >= static_cast<int>(E::Count)) return fallback;
  return static_cast<E>(v);
}

// Depth-first search that tests the root itself first; with duplicate names, the first one met in
// child order wins.
engine::GameObject* FindByName(engine::GameObject& root, std::string_view name) {
  if (root.name == name) return &root;
  for (engine::Transform* t : root.transform()->children())
    if (engine::GameObject* found = FindByName(*t->gameObject(), name)) return found;
  return nullptr;
}

engine::Selectable* InputWidget(engine::GameObject& go) {
  for (auto& c : go.components())
    if (auto* w = dynamic_cast<engine::Selectable*>(c.get())) return w;
  return nullptr;
}

}  // namespace

const DriveActionInfo& InfoOf(DriveAction a) {
  int i = static_cast<int>(a);
  // DriveAction::Count is refused too, as it equals the table's size.
  if (i < 0 || i >= kDriveActionCount) throw std::out_of_range("no such control");
  return Table()[i];
}

KeyCode KeyBindings::Key(DriveAction a, int slot) {
  CheckSlot(slot);
  return Stored(SettingKey(a, SlotName(slot)), InfoOf(a).keys[slot]);
}

PadButton KeyBindings::Pad(DriveAction a) {
  return Stored(SettingKey(a, "pad"), InfoOf(a).pad);
}

std::optional<BindRefusal> KeyBindings::BindKey(DriveAction a, int slot, KeyCode key) {
  CheckSlot(slot);
  // None skips both checks, so any number of slots can be empty at once.
  if (key != KeyCode::None) {
    const std::string name(engine::KeyName(key));
    if (Reserved(key)) return BindRefusal{std::nullopt, name + " is reserved"};
    for (int i = 0; i < kDriveActionCount; ++i) {
      auto other = static_cast<DriveAction>(i);
      for (int s = 0; s < kKeySlots; ++s) {
        // Only the slot being bound is passed over, so binding its present key again succeeds. The
        // same control's other slot still counts: with W in Accelerate's first slot, W for its
        // second is refused.
        if (other == a && s == slot) continue;
        if (Key(other, s) == key)
          return BindRefusal{other, name + " is taken by " + InfoOf(other).label};
      }
    }
  }
  // Clearing a slot stores None's number instead of deleting the entry, since a missing entry
  // means the shipped binding.
  Store().SetInt(SettingKey(a, SlotName(slot)), static_cast<int>(key));
  return std::nullopt;
}

std::optional<BindRefusal> KeyBindings::BindPad(DriveAction a, PadButton button) {
  if (button != PadButton::None) {
    const std::string name(engine::PadButtonName(button));
    if (Reserved(button)) return BindRefusal{std::nullopt, name + " is reserved"};
    for (int i = 0; i < kDriveActionCount; ++i) {
      auto other = static_cast<DriveAction>(i);
      // A control has a single button, so the whole control is skipped here, not one slot.
      if (other != a && Pad(other) == button)
        return BindRefusal{other, name + " is taken by " + InfoOf(other).label};
    }
  }
  Store().SetInt(SettingKey(a, "pad"), static_cast<int>(button));
  return std::nullopt;
}

void KeyBindings::ResetToDefaults() {
  for (int i = 0; i < kDriveActionCount; ++i) {
    auto a = static_cast<DriveAction>(i);
    // Deleting the entries, rather than writing the shipped values, lets Stored fall back to the
    // table.
    for (int s = 0; s < kKeySlots; ++s) Store().DeleteKey(SettingKey(a, SlotName(s)));
    Store().DeleteKey(SettingKey(a, "pad"));
  }
}

std::string KeyBindings::Label(DriveAction a) {
  // With the first slot cleared, the second slot's key is shown.
  for (int s = 0; s < kKeySlots; ++s)
    if (KeyCode k = Key(a, s); k != KeyCode::None) return std::string(engine::KeyName(k));
  return "";
}

void KeyBindings::ApplyTo(engine::GameObject& hudRoot) {
  for (int i = 0; i < kDriveActionCount; ++i) {
    auto a = static_cast<DriveAction>(i);
    engine::GameObject* go = FindByName(hudRoot, InfoOf(a).widget);
    if (!go) continue;  // a HUD without this control
    engine::Selectable* widget = InputWidget(*go);
    if (!widget) continue;
    std::vector<std::string> keys;
    for (int s = 0; s < kKeySlots; ++s)
      if (KeyCode k = Key(a, s); k != KeyCode::None) keys.emplace_back(engine::KeyName(k));
    std::vector<std::string> buttons;
    if (PadButton b = Pad(a); b != PadButton::None) buttons.emplace_back(engine::PadButtonName(b));
    widget->SetInputNames(std::move(keys), std::move(buttons));
    // The key letter is optional: a widget without a "Key" child, or one without a Text, still
    // gets its hotkeys.
    if (engine::Transform* key = go->transform()->Find("Key"))
      if (auto* text = key->gameObject()->GetComponent<engine::Text>()) text->text = Label(a);
  }
  // The steering axis is set even when the HUD lacks the steer buttons, because this step is
  // outside the widget loop.
  std::vector<KeyCode> left, right;
  for (int s = 0; s < kKeySlots; ++s) {
    left.push_back(Key(DriveAction::SteerLeft, s));
    right.push_back(Key(DriveAction::SteerRight, s));
  }
  engine::Engine::Current().input().SetAxisKeys("Horizontal", std::move(left), std::move(right));
}

}  // namespace game
