#pragma once
// One table of every type that data files can name: components, data assets and plain records.
// Each type registers its fields (set by name from data) and its methods (callable by name from UI
// events, Invoke and SendMessage). The loader, the script runner, dump and the UI bindings all
// read this table.
//
// The rule for registering: registering a name again replaces its entry in place (fields and
// methods listed afresh, pointers to the entry still valid), and the last registration wins. So a
// Register...Types() function may run any number of times (every test world runs them) and keeps
// no guard of its own; a test that stands a fixture type in for a real one registers it after
// the real folder's types.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"

namespace engine {

class Asset;

/// The constant argument of a bound UI event or a SendMessage.
struct MethodArg {
  std::variant<std::monostate, bool, int, float, std::string, Object*, std::shared_ptr<Asset>> v;
  MethodArg() = default;
  MethodArg(bool b) : v(b) {}
  MethodArg(int i) : v(i) {}
  MethodArg(float f) : v(f) {}
  MethodArg(double d) : v(static_cast<float>(d)) {}
  MethodArg(std::string s) : v(std::move(s)) {}
  MethodArg(const char* s) : v(std::string(s)) {}
  MethodArg(Object* o) : v(o) {}
  MethodArg(std::shared_ptr<Asset> a) : v(std::move(a)) {}
  bool empty() const { return std::holds_alternative<std::monostate>(v); }
};

enum class ArgKind { None, Bool, Int, Float, String, Object, Asset };

struct FieldInfo {
  std::string name;
  /// The field's C++ type, for code that looks for fields of one type (the Event fields).
  std::type_index type = typeid(void);
  /// The field inside `instance`, to be read as `type`.
  std::function<void*(void* instance)> at;
  /// Reads `value` into the field of `instance`; returns an error text, empty on success.
  std::function<std::string(void* instance, const nlohmann::json& value, LoadContext& ctx)> read;
  /// The field's value as JSON, for dumps and copies.
  std::function<nlohmann::json(const void* instance)> write;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(void* instance, const MethodArg& arg)> call;
};

struct TypeInfo {
  enum class Kind { Component, Asset, Record };
  std::string name;
  Kind kind = Kind::Component;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  /// Creates a default instance (a Component, an Asset or a record, by kind).
  std::function<void*()> create;
  std::function<void(void*)> destroy;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  bool IsA(const TypeInfo* other) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& Field(std::string name, F T::*member) {
    info_.fields.push_back(
        FieldInfo{std::move(name), typeid(F),
                  [member](void* inst) -> void* { return &(static_cast<T*>(inst)->*member); },
                  [member](void* inst, const nlohmann::json& j, LoadContext& ctx) {
                    return FieldCodec<F>::Read(j, static_cast<T*>(inst)->*member, ctx);
                  },
                  [member](const void* inst) {
                    return FieldCodec<F>::Write(static_cast<const T*>(inst)->*member);
                  }});
    return *this;
  }
  /// A field reached through accessors (private storage, properties).
  template <class F>
  TypeBuilder& Property(std::string name, std::function<F&(T&)> access) {
    info_.fields.push_back(FieldInfo{
        std::move(name), typeid(F),
        [access](void* inst) -> void* { return &access(*static_cast<T*>(inst)); },
        [access](void* inst, const nlohmann::json& j, LoadContext& ctx) {
          return FieldCodec<F>::Read(j, access(*static_cast<T*>(inst)), ctx);
        },
        [access](const void* inst) {
          return FieldCodec<F>::Write(access(*const_cast<T*>(static_cast<const T*>(inst))));
        }});
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*fn)()) {
    info_.methods.push_back({std::move(name), ArgKind::None,
                             [fn](void* i, const MethodArg&) { (static_cast<T*>(i)->*fn)(); }});
    return *this;
  }
  template <class A>
  TypeBuilder& Method(std::string name, void (T::*fn)(A)) {
    using D = std::decay_t<A>;
    info_.methods.push_back({std::move(name), ArgKindOf<D>(), [fn](void* i, const MethodArg& a) {
                               (static_cast<T*>(i)->*fn)(ArgAs<D>(a));
                             }});
    return *this;
  }

 private:
  template <class D>
  static constexpr ArgKind ArgKindOf() {
    if constexpr (std::is_same_v<D, bool>)
      return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>)
      return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
      return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
      return ArgKind::String;
    else if constexpr (std::is_pointer_v<D>)
      return ArgKind::Object;
    else
      return ArgKind::Asset;
  }
  template <class D>
  static D ArgAs(const MethodArg& a) {
    if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, float>) {
      if (auto* b = std::get_if<bool>(&a.v)) return static_cast<D>(*b);
      if (auto* i = std::get_if<int>(&a.v)) return static_cast<D>(*i);
      if (auto* f = std::get_if<float>(&a.v)) return static_cast<D>(*f);
      return D{};
    } else if constexpr (std::is_same_v<D, std::string>) {
      if (auto* s = std::get_if<std::string>(&a.v)) return *s;
      return {};
    } else if constexpr (std::is_pointer_v<D>) {
      using P = std::remove_pointer_t<D>;
      if (auto* o = std::get_if<Object*>(&a.v)) return dynamic_cast<P*>(*o);
      return nullptr;
    } else {
      // shared_ptr<SomeAsset>
      using P = typename D::element_type;
      if (auto* s = std::get_if<std::shared_ptr<Asset>>(&a.v))
        return std::dynamic_pointer_cast<P>(*s);
      return nullptr;
    }
  }
  TypeInfo& info_;
};

class Registry {
 public:
  static Registry& Get();

  /// Registers component type T under its kTypeName; Base is a registered base type or void.
  template <class T, class Base = void>
  TypeBuilder<T> Component() {
    // kTypeName alone could come from a base: the per-step lists need T's own VH_COMPONENT.
    static_assert(std::is_same_v<decltype(&T::DispatchPhases), uint8_t (T::*)() const>,
                  "a registered component type needs VH_COMPONENT in its own class body");
    TypeInfo& t = Add(
        std::string(T::kTypeName), TypeInfo::Kind::Component, typeid(T), BaseOf<Base>(),
        [] { return static_cast<void*>(static_cast<engine::Component*>(new T())); },
        [](void* p) { delete static_cast<engine::Component*>(p); });
    return TypeBuilder<T>(t);
  }
  /// Registers a data-asset type (loaded by path, "asset": name in its file).
  template <class T, class Base = void>
  TypeBuilder<T> Asset(std::string name) {
    TypeInfo& t = Add(
        std::move(name), TypeInfo::Kind::Asset, typeid(T), BaseOf<Base>(),
        [] { return static_cast<void*>(new T()); }, [](void* p) { delete static_cast<T*>(p); });
    return TypeBuilder<T>(t);
  }
  /// Registers a plain record type that fields of other types hold by value.
  template <class T>
  TypeBuilder<T> Record(std::string name) {
    TypeInfo& t = Add(
        std::move(name), TypeInfo::Kind::Record, typeid(T), nullptr,
        [] { return static_cast<void*>(new T()); }, [](void* p) { delete static_cast<T*>(p); });
    return TypeBuilder<T>(t);
  }
  /// Registers the names of an enum's values (data files write enums by name).
  template <class E>
  void Enum(std::string name, std::vector<std::pair<std::string, E>> values) {
    std::vector<std::pair<std::string, long long>> v;
    for (auto& [n, e] : values) v.emplace_back(n, static_cast<long long>(e));
    enums_[std::type_index(typeid(E))] = EnumInfo{std::move(name), std::move(v)};
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  /// The registered type of a live component (by its TypeName()).
  const TypeInfo* TypeOf(const engine::Component& c) const { return Find(c.TypeName()); }

  struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, long long>> values;
  };
  const EnumInfo* FindEnum(std::type_index type) const;

  /// Calls method `name` on component `c`; false when its type has no such method.
  bool Call(engine::Component& c, std::string_view name, const MethodArg& arg) const;
  /// True when the registered type of `c` (or a base) has method `name`.
  bool HasMethod(const engine::Component& c, std::string_view name) const;

 private:
  template <class Base>
  const TypeInfo* BaseOf() const {
    if constexpr (std::is_void_v<Base>)
      return nullptr;
    else
      return Find(std::type_index(typeid(Base)));
  }
  TypeInfo& Add(std::string name, TypeInfo::Kind kind, std::type_index type, const TypeInfo* base,
                std::function<void*()> create, std::function<void(void*)> destroy);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  // Looked up by std::string_view without building a string: finding a type by name allocates
  // nothing, so per-frame code may do it.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, EnumInfo> enums_;
};

}  // namespace engine
