#include "menus/setting_choice.h"

#include <algorithm>
#include <cstdlib>

#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/ui/text.h"

namespace game {

namespace {
engine::SettingsStore& Store() {
  return engine::Engine::Current().settings();
}
}  // namespace

void SettingChoice::Start() {
  Show();
}

int SettingChoice::Value() const {
  return Store().GetInt(settingKey, defaultValue);
}

std::string SettingChoice::Label() const {
  const int v = Value();
  if (values.empty() || labels.size() != values.size()) return std::to_string(v) + suffix;
  // A value the list lacks (an edited file) is named after the nearest one offered.
  size_t nearest = 0;
  for (size_t i = 1; i < values.size(); ++i)
    if (std::abs(values[i] - v) < std::abs(values[nearest] - v)) nearest = i;
  return labels[nearest];
}

void SettingChoice::Press_Lower() {
  // Stepping from a value the list lacks lands on the offered one just past it.
  const int v = Value();
  for (auto it = values.rbegin(); it != values.rend(); ++it)
    if (*it < v) return Set(*it);
}

void SettingChoice::Press_Higher() {
  const int v = Value();
  for (int candidate : values)
    if (candidate > v) return Set(candidate);
}

void SettingChoice::Set(int value) {
  Store().SetInt(settingKey, value);
  Show();
}

void SettingChoice::Show() {
  if (engine::Text* t = valueTxt.get()) t->text = Label();
}

}  // namespace game
