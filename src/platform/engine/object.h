#pragma once
// Every engine object (game objects, components; loaded assets do not count) has a slot in its
// engine's table: an index plus a generation. A Ref<T> keeps the table, the index and the
// generation and reads as empty once the generation has moved on, so nothing in the game ever
// dangles after a Destroy, and an id of one engine's world never finds an object of another's.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object;

/// The slot table behind the ObjectIds of one engine. A freed slot is reused by the next object
/// under the next generation; after 2^32 - 1 reuses the generation wraps round to 1 (0 is never
/// handed out).
class ObjectTable {
 public:
  /// `firstGeneration` is the generation of every new slot (the default 1; tests start near the
  /// wrap-around).
  explicit ObjectTable(uint32_t firstGeneration = 1) : firstGeneration_(firstGeneration) {}
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  /// The table a new object joins: the one a NewObjectsScope names, else the current engine's,
  /// else (an object made with no engine at all) a loose table of the process.
  static ObjectTable& ForNewObjects();
  /// New objects join `table` until the scope ends (a component joins the table of its object).
  class NewObjectsScope {
   public:
    explicit NewObjectsScope(ObjectTable& table);
    ~NewObjectsScope();
    NewObjectsScope(const NewObjectsScope&) = delete;
    NewObjectsScope& operator=(const NewObjectsScope&) = delete;

   private:
    ObjectTable* saved_;
  };
  /// A table for a new engine. Tables are never freed but handed on: an engine's objects are all
  /// gone (their slots a generation on) before the next engine takes its table, so a Ref that
  /// outlives its engine still reads as empty instead of reaching freed memory.
  static ObjectTable& Acquire();
  static void Release(ObjectTable& table);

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
  uint32_t firstGeneration_;
};

/// Throws std::logic_error naming `type`: a Ref dereferenced while empty.
[[noreturn]] void ThrowEmptyRef(const std::type_info& type);

/// Base of GameObject and Component: a name and a table slot.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  /// The table of the engine this object was made in.
  ObjectTable& table() const { return *table_; }
  /// True until the end of the frame in which Destroy() was called on it (or its object).
  bool IsAlive() const { return table_->Find(id_) == this; }
  bool IsDestroyRequested() const { return destroyRequested_; }

  std::string name;

 protected:
  friend class Engine;
  friend class GameObject;
  bool destroyRequested_ = false;

 private:
  ObjectTable* table_;
  ObjectId id_;
};

/// Generation-checked reference. Reads as empty once its target is destroyed. Converting from a
/// Ref of another type is checked: it reads as empty unless the target is a T. Dereferencing an
/// empty Ref (-> or *) throws, so the step that did it stops with an error line.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), table_(p ? &p->table() : nullptr), id_(p ? p->id() : ObjectId{}) {}
  template <class U>
  Ref(const Ref<U>& o) : Ref(Convert(o.get())) {}

  T* get() const { return ptr_ && table_->Find(id_) == ptr_ ? ptr_ : nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = get();
    if (!p) ThrowEmptyRef(typeid(T));
    return *p;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  /// True when this was set to an object at some point, even if it has died since.
  bool WasSet() const { return ptr_ != nullptr; }
  void reset() { *this = Ref(); }

 private:
  template <class U>
  static T* Convert(U* p) {
    if constexpr (std::is_convertible_v<U*, T*>)
      return p;
    else
      return dynamic_cast<T*>(p);
  }

  T* ptr_ = nullptr;
  const ObjectTable* table_ = nullptr;
  ObjectId id_;
};

}  // namespace engine
