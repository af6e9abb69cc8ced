#pragma once

// The JSON form of a progress record that vh-progress prints and reads: field names as in Prefs,
// a date-time as {"ticks": N, "kind": "local"|"utc"|"unspecified"}, arrays as arrays or null.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "progress/prefs.h"

namespace game {

/// Pretty-printed JSON, fields in file order.
std::string PrefsToJson(const Prefs& prefs);
nlohmann::ordered_json PrefsToJsonValue(const Prefs& prefs);

/// Every field must be present with its type; unknown keys are refused. On failure returns
/// nothing and sets `error`.
std::optional<Prefs> PrefsFromJson(const std::string& text, std::string& error);
std::optional<Prefs> PrefsFromJsonValue(const nlohmann::json& value, std::string& error);

}  // namespace game
