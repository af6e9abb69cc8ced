/*
 * Holds the codec parts that need no template: float arrays, object handles, references, colours
 * and quaternions. Readers return an empty string or an error text, and the colour and quaternion
 * readers assign their result only after the whole input has passed. ResolveRef instead passes the
 * reference on to the LoadContext, which delivers the object later.
 */
#include <cstdlib>

#include "platform/engine/registry.h"

namespace engine {
namespace codec {

// Requires exactly n numbers. A bad element leaves the earlier ones already written to out, so
// callers read into a temporary and copy it on success.
std::string ReadFloats(const nlohmann::json& j, float* out, size_t n, const char* what) {
  if (!j.is_array()) return Expected(what, j);
  if (j.size() != n)
    return std::string("expected ") + what + ", got an array of " + std::to_string(j.size());
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return NestError(std::to_string(i), Expected("a number", j[i]));
    out[i] = j[i].get<float>();
  }
  return "";
}

nlohmann::json WriteHandle(const Object* o) {
  // A destroyed object is written as null, like no object at all; a live one with index 12 and
  // generation 3 becomes "@12:3".
  if (!o || !o->IsAlive()) return nullptr;
  char buf[32];
  std::snprintf(buf, sizeof buf, "@%u:%u", o->id().index, o->id().generation);
  return std::string(buf);
}

// For outside text, null or an empty string, set is not called and no error is given, so callers
// clear their field beforehand.
void ResolveRef(const nlohmann::json& j, LoadContext& ctx, std::function<void(GameObject*)> set,
                std::string* error) {
  if (ctx.fromOutsideText || j.is_null()) return;
  if (!j.is_string()) {
    *error = Expected("a reference (\"#id\", \"..\" or null)", j);
    return;
  }
  const std::string& s = j.get_ref<const std::string&>();
  if (s.empty()) return;
  ctx.ResolveObject(s, std::move(set));
}

std::string ColorToHex(const Color& c) {
  // Clamping keeps each channel to two hex digits, which buf relies on: 0.5 gives 127.5, rounded
  // to 128 and printed as 80, while 1.7 gives FF.
  auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); };
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return buf;
}

std::string ReadColor(const nlohmann::json& j, Color& c) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    for (size_t i = 1; ok && i < s.size(); ++i)
      ok = std::isxdigit(static_cast<unsigned char>(s[i]));
    if (!ok) return "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"";
    // Each part starts at an odd offset, after the '#': "#FF8000" gives 1, 128/255 (about 0.502)
    // and 0, with alpha 1 because only nine characters carry one.
    auto part = [&](size_t at) {
      return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    c = Color(part(1), part(3), part(5), s.size() == 9 ? part(7) : 1.0f);
    return "";
  }
  if (!j.is_array()) return Expected("a colour [r, g, b, a] or \"#RRGGBB\"", j);
  if (j.size() != 3 && j.size() != 4)
    return "expected a colour [r, g, b] or [r, g, b, a], got an array of " +
           std::to_string(j.size());
  // The preset 1 serves as alpha when the array has three elements.
  float f[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return NestError(std::to_string(i), Expected("a number", j[i]));
    f[i] = j[i].get<float>();
  }
  c = Color(f[0], f[1], f[2], f[3]);
  return "";
}

}  // namespace codec

std::string FieldCodec<Quat>::Read(const nlohmann::json& j, Quat& v, LoadContext&) {
  if (j.is_object()) {
    float f[4];
    const char* keys[4] = {"x", "y", "z", "w"};
    for (int i = 0; i < 4; ++i) {
      auto it = j.find(keys[i]);
      if (it == j.end()) return std::string("quaternion without \"") + keys[i] + "\"";
      if (!it->is_number()) return codec::NestError(keys[i], codec::Expected("a number", *it));
      f[i] = it->get<float>();
    }
    for (auto& [k, val] : j.items())
      if (k != "x" && k != "y" && k != "z" && k != "w")
        return "unknown key '" + k + "' in a quaternion";
    // Scaled to unit length, so hand-written values such as {0, 0, 0, 2} come out as w = 1.
    v = Quat(f[0], f[1], f[2], f[3]).Normalized();
    return "";
  }
  float e[3];
  std::string err = codec::ReadFloats(j, e, 3, "Euler angles [x, y, z]");
  if (err.empty()) v = Quat::Euler(e[0], e[1], e[2]);
  return err;
}

nlohmann::json FieldCodec<Quat>::Write(Quat v) {
  // Copies of live objects go through this, so keep the exact quaternion, not Euler angles.
  return {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
}

}  // namespace engine
