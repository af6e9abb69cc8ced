#include "platform/engine/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/engine/engine.h"

namespace engine {

namespace {
ObjectTable* gNewObjects = nullptr;  // set by a NewObjectsScope
// Neither is ever freed: an object (or engine) that goes during the program's exit still finds
// its table.
ObjectTable& LooseTable() {
  static ObjectTable* table = new ObjectTable;
  return *table;
}
std::vector<ObjectTable*>& SpareTables() {
  static auto* spare = new std::vector<ObjectTable*>;
  return *spare;
}
}  // namespace

ObjectTable& ObjectTable::ForNewObjects() {
  if (gNewObjects) return *gNewObjects;
  if (Engine* e = Engine::TryCurrent()) return e->objectTable();
  return LooseTable();
}

ObjectTable::NewObjectsScope::NewObjectsScope(ObjectTable& table) : saved_(gNewObjects) {
  gNewObjects = &table;
}
ObjectTable::NewObjectsScope::~NewObjectsScope() {
  gNewObjects = saved_;
}

ObjectTable& ObjectTable::Acquire() {
  std::vector<ObjectTable*>& spare = SpareTables();
  if (spare.empty()) return *new ObjectTable;  // handed on by Release, never freed
  ObjectTable* t = spare.back();
  spare.pop_back();
  return *t;
}

void ObjectTable::Release(ObjectTable& table) {
  SpareTables().push_back(&table);
}

ObjectId ObjectTable::Add(Object* obj) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({nullptr, firstGeneration_});
    // Every slot may come free at once: room for that now keeps Remove (an object destroyed in
    // play) from allocating.
    if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
  }
  slots_[index].object = obj;
  return {index, slots_[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
  if (id.index >= slots_.size()) return;
  Slot& s = slots_[id.index];
  if (s.generation != id.generation) return;
  s.object = nullptr;
  // Generation 0 never names a live object, so skip it on wrap-around.
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(id.index);
}

void ThrowEmptyRef(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  const char* name = status == 0 && readable ? readable.get() : type.name();
  throw std::logic_error(std::string("an empty reference to ") + name + " was used");
}

Object::Object() : table_(&ObjectTable::ForNewObjects()), id_(table_->Add(this)) {}

Object::~Object() {
  table_->Remove(id_);
}

}  // namespace engine
