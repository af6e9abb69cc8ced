// Placeholder until the data-file loader lands: delete this file when registry.cpp exists.
#include "platform/engine/registry.h"

namespace engine {

Registry& Registry::Get() {
  static Registry r;
  return r;
}

TypeInfo& Registry::Add(std::string name, TypeInfo::Kind kind, std::type_index type,
                        const TypeInfo* base, std::function<void*()> create,
                        std::function<void(void*)> destroy) {
  if (auto it = byName_.find(name); it != byName_.end()) return *it->second;
  auto t = std::make_unique<TypeInfo>();
  // Copied, not moved, because the name is needed again as the map key below.
  t->name = name;
  t->kind = kind;
  t->type = type;
  t->base = base;
  t->create = std::move(create);
  t->destroy = std::move(destroy);
  // Taken before ownership moves into the vector. The entry lives on the heap, so this address
  // stays good however much the vector grows.
  TypeInfo* raw = t.get();
  types_.push_back(std::move(t));
  byName_[name] = raw;
  // emplace keeps a mapping that is already there: one C++ type registered as "A" and then "B" is
  // found by type as "A", while both names still work.
  byType_.emplace(type, raw);
  return *raw;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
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
const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}
// Own fields are searched before those of the base, so the closest definition of a name is
// returned.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}
// A type counts as its own kind. A null argument gives false, since the loop ends before null is
// ever compared.
bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == other) return true;
  return false;
}
bool Registry::Call(engine::Component& c, std::string_view name, const MethodArg& arg) const {
  const TypeInfo* t = TypeOf(c);
  // A component whose type name is not registered is treated like one without the method: the
  // caller gets false.
  const MethodInfo* m = t ? t->FindMethod(name) : nullptr;
  if (!m) return false;
  m->call(&c, arg);
  return true;
}
bool Registry::HasMethod(const engine::Component& c, std::string_view name) const {
  const TypeInfo* t = TypeOf(c);
  return t && t->FindMethod(name);
}

}  // namespace engine
