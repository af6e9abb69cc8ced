#pragma once
// Every field type a registered type may hold, and how it reads from a data file and writes back.
// An error text says what is wrong ("expected a number, got string"); one that starts with '/'
// continues the JSON pointer of the field (an element of a list, a field of a record).
//
// References to objects are written in files as "#id" (an object of the same file), ".." (the
// parent of the object being read) or "." (that object itself). When the engine copies a live
// object it writes references as "@index:generation", the runtime handle, and maps them back.
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace engine {

class Event;
// Defined in event.cpp.
std::string ReadEvent(const nlohmann::json& j, Event& e, LoadContext& ctx);
nlohmann::json WriteEvent(const Event& e);

// Defined in registry.cpp: the codecs are declared before Registry itself.
const std::vector<std::pair<std::string, long long>>* EnumValuesOf(std::type_index type,
                                                                   std::string* enumName);
std::string ReadRecord(std::type_index type, void* instance, const nlohmann::json& j,
                       LoadContext& ctx);
nlohmann::json WriteRecord(std::type_index type, const void* instance);

namespace codec {

inline std::string Expected(const char* what, const nlohmann::json& j) {
  return std::string("expected ") + what + ", got " + j.type_name();
}
/// Prefixes a nested error with the step of the pointer it happened under.
inline std::string NestError(const std::string& step, const std::string& err) {
  std::string escaped;
  for (char c : step) {
    if (c == '~')
      escaped += "~0";
    else if (c == '/')
      escaped += "~1";
    else
      escaped += c;
  }
  return "/" + escaped + (err.rfind('/', 0) == 0 ? err : ": " + err);
}
std::string ReadFloats(const nlohmann::json& j, float* out, size_t n, const char* what);
/// "@index:generation" of a live object, null for none.
nlohmann::json WriteHandle(const Object* o);
/// Hands the object behind a file reference to `set` once the file's objects exist.
void ResolveRef(const nlohmann::json& j, LoadContext& ctx, std::function<void(GameObject*)> set,
                std::string* error);
std::string ColorToHex(const Color& c);
std::string ReadColor(const nlohmann::json& j, Color& c);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

/// Class types with a codec of their own; every other class type is read as a registered record.
template <class F>
constexpr bool kHasOwnCodec =
    std::is_same_v<F, std::string> || std::is_same_v<F, Vec2> || std::is_same_v<F, Vec3> ||
    std::is_same_v<F, Quat> || std::is_same_v<F, Color> || std::is_same_v<F, Event> ||
    IsVector<F>::value || IsSharedPtr<F>::value || IsRef<F>::value;

/// The object that a reference field of type T takes from a resolved game object.
template <class T>
T* Pick(GameObject* go) {
  if constexpr (std::is_same_v<T, GameObject>) {
    return go;
  } else {
    if (!go) return nullptr;
    T* c = go->GetComponent<T>();
    if (!c) {
      std::string type;
      if constexpr (requires { T::kTypeName; })
        type = std::string(T::kTypeName);
      else
        type = typeid(T).name();
      // Caught by the loader, which turns it into the file's error line.
      throw std::runtime_error("'" + go->name + "' has no " + type + " component");
    }
    return c;
  }
}
template <class T>
const Object* HandleOf(const T* p) {
  if (!p) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>)
    return p;
  else
    return p->gameObject();
}

}  // namespace codec

/// bool, the integer types, float and double.
template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_arithmetic_v<F>>> {
  static std::string Read(const nlohmann::json& j, F& v, LoadContext&) {
    if constexpr (std::is_same_v<F, bool>) {
      if (!j.is_boolean()) return codec::Expected("true or false", j);
      v = j.get<bool>();
    } else if constexpr (std::is_integral_v<F>) {
      if (j.is_number_float()) {
        double d = j.get<double>();
        if (d != std::floor(d)) return "expected an integer, got " + j.dump();
        if (d < static_cast<double>(std::numeric_limits<F>::lowest()) ||
            d > static_cast<double>(std::numeric_limits<F>::max()))
          return "integer out of range: " + j.dump();
        v = static_cast<F>(d);
        return "";
      }
      if (!j.is_number()) return codec::Expected("an integer", j);
      if (j.is_number_unsigned()) {
        auto u = j.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<F>::max()))
          return "integer out of range: " + j.dump();
        v = static_cast<F>(u);
      } else {
        auto i = j.get<long long>();
        if ((std::is_unsigned_v<F> && i < 0) ||
            (!std::is_unsigned_v<F> &&
             (i < static_cast<long long>(std::numeric_limits<F>::lowest()) ||
              i > static_cast<long long>(std::numeric_limits<F>::max()))))
          return "integer out of range: " + j.dump();
        v = static_cast<F>(i);
      }
    } else {
      if (!j.is_number()) return codec::Expected("a number", j);
      v = j.get<F>();
    }
    return "";
  }
  static nlohmann::json Write(F v) {
    if constexpr (std::is_floating_point_v<F>)
      if (!std::isfinite(v)) return nullptr;  // JSON has no infinities
    return v;
  }
};

template <>
struct FieldCodec<std::string> {
  static std::string Read(const nlohmann::json& j, std::string& v, LoadContext&) {
    if (!j.is_string()) return codec::Expected("a string", j);
    v = j.get<std::string>();
    return "";
  }
  static nlohmann::json Write(const std::string& v) { return v; }
};

/// Enums by their registered value names; the integer is accepted too.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Read(const nlohmann::json& j, E& v, LoadContext&) {
    std::string enumName;
    const auto* values = EnumValuesOf(typeid(E), &enumName);
    if (j.is_number_integer()) {
      long long i = j.get<long long>();
      if (values) {
        bool known = false;
        for (auto& [n, x] : *values) known = known || x == i;
        if (!known) return "no value " + std::to_string(i) + " in enum " + enumName;
      }
      v = static_cast<E>(i);
      return "";
    }
    if (!j.is_string()) return codec::Expected("an enum value name", j);
    if (!values) return std::string("enum ") + typeid(E).name() + " is not registered";
    const std::string s = j.get<std::string>();
    for (auto& [n, x] : *values)
      if (n == s) {
        v = static_cast<E>(x);
        return "";
      }
    return "unknown value '" + s + "' of enum " + enumName;
  }
  static nlohmann::json Write(E v) {
    if (const auto* values = EnumValuesOf(typeid(E), nullptr))
      for (auto& [n, x] : *values)
        if (x == static_cast<long long>(v)) return n;
    return static_cast<long long>(v);
  }
};

template <>
struct FieldCodec<Vec2> {
  static std::string Read(const nlohmann::json& j, Vec2& v, LoadContext&) {
    float f[2];
    std::string err = codec::ReadFloats(j, f, 2, "[x, y]");
    if (err.empty()) v = {f[0], f[1]};
    return err;
  }
  static nlohmann::json Write(Vec2 v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
  static std::string Read(const nlohmann::json& j, Vec3& v, LoadContext&) {
    float f[3];
    std::string err = codec::ReadFloats(j, f, 3, "[x, y, z]");
    if (err.empty()) v = {f[0], f[1], f[2]};
    return err;
  }
  static nlohmann::json Write(Vec3 v) { return {v.x, v.y, v.z}; }
};

/// Rotations as Euler degrees [x, y, z]; {"x","y","z","w"} is read as the quaternion itself.
template <>
struct FieldCodec<Quat> {
  static std::string Read(const nlohmann::json& j, Quat& v, LoadContext&);
  static nlohmann::json Write(Quat v);
};

/// Colours as [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static std::string Read(const nlohmann::json& j, Color& v, LoadContext&) {
    return codec::ReadColor(j, v);
  }
  static nlohmann::json Write(Color v) { return {v.r, v.g, v.b, v.a}; }
};

template <class F, class A>
struct FieldCodec<std::vector<F, A>> {
  static std::string Read(const nlohmann::json& j, std::vector<F, A>& v, LoadContext& ctx) {
    if (!j.is_array()) return codec::Expected("an array", j);
    // Elements hold their place before any is read: reference fields resolve into them later.
    std::vector<F, A> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string err = FieldCodec<F>::Read(j[i], out[i], ctx);
      if (!err.empty()) return codec::NestError(std::to_string(i), err);
    }
    v = std::move(out);
    return "";
  }
  static nlohmann::json Write(const std::vector<F, A>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : v) out.push_back(FieldCodec<F>::Write(e));
    return out;
  }
};

/// A reference to an object of the same file, or to a component of the referred object.
template <class T>
struct FieldCodec<Ref<T>> {
  static std::string Read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
    std::string err;
    v.reset();
    codec::ResolveRef(
        j, ctx, [&v](GameObject* go) { v = Ref<T>(codec::Pick<T>(go)); }, &err);
    return err;
  }
  static nlohmann::json Write(const Ref<T>& v) {
    return codec::WriteHandle(codec::HandleOf(v.get()));
  }
};

/// Raw pointers to objects or components read like Ref<T>; they do not notice a destroy.
template <class P>
struct FieldCodec<P*, std::enable_if_t<std::is_base_of_v<Object, P>>> {
  static std::string Read(const nlohmann::json& j, P*& v, LoadContext& ctx) {
    std::string err;
    v = nullptr;
    codec::ResolveRef(
        j, ctx, [&v](GameObject* go) { v = codec::Pick<P>(go); }, &err);
    return err;
  }
  static nlohmann::json Write(const P* v) { return codec::WriteHandle(codec::HandleOf(v)); }
};

/// Assets by resource path ("Sprites/button"); null or "" is no asset. A path that names no
/// resource of the field's type is an error of the file.
template <class A>
struct FieldCodec<std::shared_ptr<A>> {
  static std::string Read(const nlohmann::json& j, std::shared_ptr<A>& v, LoadContext& ctx) {
    if (ctx.fromOutsideText) return "";
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
      v.reset();
      return "";
    }
    if (!j.is_string()) return codec::Expected("an asset path", j);
    const std::string& path = j.get_ref<const std::string&>();
    auto a = std::dynamic_pointer_cast<A>(ctx.LoadAsset(path, typeid(A)));
    if (!a)
      return ctx.assetError.empty() ? "missing asset '" + path + "'"
                                    : "asset '" + path + "' cannot be read: " + ctx.assetError;
    v = std::move(a);
    return "";
  }
  static nlohmann::json Write(const std::shared_ptr<A>& v) {
    if (!v) return nullptr;
    return v->path;
  }
};

/// A bindable event: a list of {target, type?, method, arg?} (see event.h).
template <>
struct FieldCodec<Event> {
  static std::string Read(const nlohmann::json& j, Event& v, LoadContext& ctx) {
    return ReadEvent(j, v, ctx);
  }
  static nlohmann::json Write(const Event& v) { return WriteEvent(v); }
};

/// A registered record held by value: a nested object, fields by name.
template <class R>
struct FieldCodec<R, std::enable_if_t<std::is_class_v<R> && !codec::kHasOwnCodec<R>>> {
  static std::string Read(const nlohmann::json& j, R& v, LoadContext& ctx) {
    return ReadRecord(typeid(R), &v, j, ctx);
  }
  static nlohmann::json Write(const R& v) { return WriteRecord(typeid(R), &v); }
};

}  // namespace engine
