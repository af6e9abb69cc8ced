#pragma once

// How the progress record's own field types read from a data file and write back, in the JSON
// form vh-progress prints: a date-time as {"ticks": N, "kind": "local"|"utc"|"unspecified"}, an
// array as a JSON array or null for no array. Everything else in Prefs and GameMode uses the
// engine's codecs (bool, int, registered records).

#include <optional>
#include <vector>

#include "platform/engine/field_codec.h"
#include "progress/prefs.h"

namespace game::codec {

std::string ReadDateTime(const nlohmann::json& j, DateTime& v);
nlohmann::json WriteDateTime(DateTime v);

template <class T>
std::string ReadArray(const nlohmann::json& j, Array<T>& v, engine::LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return "";
  }
  if (!j.is_array()) return engine::codec::Expected("an array or null", j);
  std::vector<T> out;
  out.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    T element{};
    std::string err = engine::FieldCodec<T>::Read(j[i], element, ctx);
    if (!err.empty()) return engine::codec::NestError(std::to_string(i), err);
    out.push_back(std::move(element));
  }
  v = std::move(out);
  return "";
}

template <class T>
nlohmann::json WriteArray(const Array<T>& v) {
  if (!v) return nullptr;
  nlohmann::json out = nlohmann::json::array();
  for (const auto& e : *v) out.push_back(engine::FieldCodec<T>::Write(static_cast<T>(e)));
  return out;
}

}  // namespace game::codec

namespace engine {

template <>
struct FieldCodec<game::DateTime> {
  static std::string Read(const nlohmann::json& j, game::DateTime& v, LoadContext&) {
    return game::codec::ReadDateTime(j, v);
  }
  static nlohmann::json Write(game::DateTime v) { return game::codec::WriteDateTime(v); }
};

/// An entry of the mode array: a GameMode record, or null for a missing entry.
template <>
struct FieldCodec<std::optional<game::GameMode>> {
  static std::string Read(const nlohmann::json& j, std::optional<game::GameMode>& v,
                          LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return "";
    }
    game::GameMode m;
    std::string err = FieldCodec<game::GameMode>::Read(j, m, ctx);
    if (err.empty()) v = std::move(m);
    return err;
  }
  static nlohmann::json Write(const std::optional<game::GameMode>& v) {
    return v ? FieldCodec<game::GameMode>::Write(*v) : nlohmann::json(nullptr);
  }
};

#define VH_PROGRESS_ARRAY_CODEC(T)                                                              \
  template <>                                                                                   \
  struct FieldCodec<game::Array<T>> {                                                           \
    static std::string Read(const nlohmann::json& j, game::Array<T>& v, LoadContext& ctx) {     \
      return game::codec::ReadArray(j, v, ctx);                                                 \
    }                                                                                           \
    static nlohmann::json Write(const game::Array<T>& v) { return game::codec::WriteArray(v); } \
  };
VH_PROGRESS_ARRAY_CODEC(bool)
VH_PROGRESS_ARRAY_CODEC(int32_t)
VH_PROGRESS_ARRAY_CODEC(std::optional<game::GameMode>)
#undef VH_PROGRESS_ARRAY_CODEC

}  // namespace engine
