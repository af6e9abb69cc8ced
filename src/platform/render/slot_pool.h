#pragma once
// Storage behind the renderer's handles: slots reused through a free list, each with a
// generation so a handle to a destroyed resource never reaches its successor.
#include <cstdint>
#include <vector>

#include "platform/render/handles.h"

namespace engine::render {

template <typename T, typename Tag>
class SlotPool {
 public:
  using Id = Handle<Tag>;

  Id Add(T value) {
    uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = static_cast<uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& s = slots_[slot];
    s.value = std::move(value);
    s.live = true;
    return {slot + 1, s.generation};
  }

  T* Get(Id id) {
    if (id.index == 0 || id.index > slots_.size()) return nullptr;
    Slot& s = slots_[id.index - 1];
    return s.live && s.generation == id.generation ? &s.value : nullptr;
  }
  const T* Get(Id id) const { return const_cast<SlotPool*>(this)->Get(id); }

  /// Removes the resource and hands it back for cleanup; false when the handle is stale.
  bool Remove(Id id, T& removed) {
    T* v = Get(id);
    if (!v) return false;
    Slot& s = slots_[id.index - 1];
    removed = std::move(*v);
    s.value = T{};
    s.live = false;
    ++s.generation;
    free_.push_back(id.index - 1);
    return true;
  }

  template <typename F>
  void ForEach(F&& f) {
    for (Slot& s : slots_)
      if (s.live) f(s.value);
  }

 private:
  struct Slot {
    T value{};
    uint32_t generation = 1;
    bool live = false;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace engine::render
