/*
 * Keeps type entries reachable by name and by C++ type, and answers the lookups that loading,
 * dumping and method calls go through. A name or type leads to an entry, and FindField, FindMethod
 * and IsA then climb its base links. A base must therefore be registered before the types built on
 * it, or their link stays null. Nothing here takes a lock, so registration has to be over before
 * other threads look things up.
 */
#include "platform/engine/registry.h"

namespace engine {

Registry& Registry::Get() {
  static Registry r;
  return r;
}

TypeInfo& Registry::Add(std::string name, TypeInfo::Kind kind, std::type_index type,
                        const TypeInfo* base, std::function<void*()> create,
                        std::function<void(void*)> destroy) {
  TypeInfo* info;
  if (auto it = byName_.find(name); it != byName_.end()) {
    // Registering again (every test fixture registers its types) replaces the entry in place, so
    // pointers to it stay valid and the fields and methods are not listed twice.
    info = it->second;
    info->fields.clear();
    info->methods.clear();
    // When a name moves from type A to type B, A's mapping has to go: the entry is reused, and a
    // lookup by A would otherwise land on B's functions.
    if (info->type != type) byType_.erase(info->type);
  } else {
    auto t = std::make_unique<TypeInfo>();
    info = t.get();
    types_.push_back(std::move(t));
    // The key is copied here because the name is moved into the entry just below.
    byName_[name] = info;
  }
  info->name = std::move(name);
  info->kind = kind;
  info->type = type;
  info->base = base;
  info->create = std::move(create);
  info->destroy = std::move(destroy);
  byType_[type] = info;
  return *info;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const Registry::EnumInfo* Registry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

// The nearest type wins, so a derived method hides a base one of the same name. The result points
// into a vector and goes stale once that type is registered again.
const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == other) return true;
  return false;
}

bool Registry::Call(engine::Component& c, std::string_view name, const MethodArg& arg) const {
  const TypeInfo* t = TypeOf(c);
  const MethodInfo* m = t ? t->FindMethod(name) : nullptr;
  if (!m) return false;
  // The wrapper casts this untyped pointer straight to the concrete type, so the Component base
  // must sit at the start of the object.
  m->call(&c, arg);
  return true;
}

bool Registry::HasMethod(const engine::Component& c, std::string_view name) const {
  const TypeInfo* t = TypeOf(c);
  return t && t->FindMethod(name);
}

// The codecs in field_codecs.h come before Registry is declared; they reach it through these.

const std::vector<std::pair<std::string, long long>>* EnumValuesOf(std::type_index type,
                                                                   std::string* enumName) {
  const Registry::EnumInfo* e = Registry::Get().FindEnum(type);
  if (!e) return nullptr;
  if (enumName) *enumName = e->name;
  return &e->values;
}

std::string ReadRecord(std::type_index type, void* instance, const nlohmann::json& j,
                       LoadContext& ctx) {
  const TypeInfo* t = Registry::Get().Find(type);
  if (!t) return std::string("record type ") + type.name() + " is not registered";
  if (!j.is_object()) return std::string("expected an object, got ") + j.type_name();
  for (auto& [key, value] : j.items()) {
    const FieldInfo* f = t->FindField(key);
    if (!f) {
      if (ctx.fromOutsideText) continue;
      return "unknown field '" + key + "' of " + t->name;
    }
    // Fields are written as they are read: an error at the third key leaves the first two changed,
    // and keys absent from the JSON keep their old values.
    std::string err = f->read(instance, value, ctx);
    if (!err.empty()) return codec::NestError(key, err);
  }
  return "";
}

nlohmann::json WriteRecord(std::type_index type, const void* instance) {
  nlohmann::json out = nlohmann::json::object();
  const TypeInfo* t = Registry::Get().Find(type);
  // An unregistered type skips the loop and yields an empty object, where ReadRecord reports an
  // error.
  for (; t; t = t->base)
    for (auto& f : t->fields) out[f.name] = f.write(instance);
  return out;
}

}  // namespace engine
