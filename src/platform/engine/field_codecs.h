#pragma once
// Placeholder until the data-file loader lands (it replaces this file with every codec).
#include <string>

namespace engine {
template <>
struct FieldCodec<int> {
  static std::string Read(const nlohmann::json& j, int& v, LoadContext&) {
    if (!j.is_number_integer()) return "expected an integer";
    v = j.get<int>();
    return "";
  }
  static nlohmann::json Write(int v) { return v; }
};
}  // namespace engine
