/*
 * Maps on/off choices and volumes to integers in the current engine's settings store, supplying a
 * default for an absent key and clamping volumes on both read and write.
 */
#include "core/player_settings.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"

namespace game::player_settings {

namespace {
engine::SettingsStore& Store() {
  return engine::Engine::Current().settings();
}
}  // namespace

bool Switch(const std::string& key, bool fallback) {
  return Store().GetInt(key, fallback ? 1 : 0) != 0;
}

void SetSwitch(const std::string& key, bool on) {
  Store().SetInt(key, on ? 1 : 0);
}

bool HasConsent() {
  // Exactly 1 counts as agreement, unlike Switch, where every nonzero value is on.
  return Store().GetInt(kConsent, 0) == 1;
}

void SetConsent(bool agreed) {
  Store().SetInt(kConsent, agreed ? 1 : 0);
}

int Volume(const std::string& key) {
  return std::clamp(Store().GetInt(key, 100), 0, 100);
}

void SetVolume(const std::string& key, int percent) {
  Store().SetInt(key, std::clamp(percent, 0, 100));
}

}  // namespace game::player_settings
