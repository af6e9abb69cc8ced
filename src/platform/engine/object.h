#pragma once
// Every engine object (game objects, components, loaded assets do not count) has a slot in one
// table: an index plus a generation. A Ref<T> keeps both and reads as empty once the generation
// has moved on, so nothing in the game ever dangles after a Destroy.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object;

/// The process-wide slot table behind every ObjectId.
class ObjectTable {
 public:
  static ObjectTable& Get();
  ObjectId Add(Object* obj);
  void Remove(ObjectId id);
  /// The live object behind `id`, or nullptr when it was destroyed (or never existed).
  Object* Find(ObjectId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  size_t LiveCount() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

/// Base of GameObject and Component: a name and a table slot.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  /// True until the end of the frame in which Destroy() was called on it (or its object).
  bool IsAlive() const { return ObjectTable::Get().Find(id_) == this; }
  bool IsDestroyRequested() const { return destroyRequested_; }

  std::string name;

 protected:
  friend class Engine;
  friend class GameObject;
  bool destroyRequested_ = false;

 private:
  ObjectId id_;
};

/// Generation-checked reference. Reads as empty once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), id_(p ? p->id() : ObjectId{}) {}
  template <class U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return ptr_ && ObjectTable::Get().Find(id_) == ptr_ ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  /// True when this was set to an object at some point, even if it has died since.
  bool WasSet() const { return ptr_ != nullptr; }
  void reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  ObjectId id_;
};

}  // namespace engine
