#include "platform/engine/object.h"

namespace engine {

ObjectTable& ObjectTable::Get() {
  static ObjectTable table;
  return table;
}

ObjectId ObjectTable::Add(Object* obj) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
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

Object::Object() : id_(ObjectTable::Get().Add(this)) {}

Object::~Object() {
  ObjectTable::Get().Remove(id_);
}

}  // namespace engine
