#pragma once

// A progress record as a field of a data file: the JSON form vh-progress prints, so a scene file
// carries the default record the way players and support staff see saves.

#include "platform/engine/field_codec.h"
#include "progress/prefs_json.h"

namespace engine {

template <>
struct FieldCodec<game::Prefs> {
  static std::string Read(const nlohmann::json& j, game::Prefs& v, LoadContext&) {
    std::string error;
    auto p = game::PrefsFromJsonValue(j, error);
    if (!p) return error;
    v = std::move(*p);
    return "";
  }
  static nlohmann::json Write(const game::Prefs& v) {
    return nlohmann::json::parse(game::PrefsToJsonValue(v).dump());
  }
};

}  // namespace engine
