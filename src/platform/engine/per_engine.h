#pragma once
// State that a layer above the engine keeps for one world: the game's service slots, the ad
// manager of the run. Each engine holds its own T, made on first use and freed with the engine
// after its objects; a static name reaches the current engine's, so code that has no object to
// ask (a static accessor, a screen's button) reads the world that is stepping.
#include <memory>
#include <typeinfo>

#include "platform/engine/engine.h"

namespace engine {

template <class T>
class PerEngine {
 public:
  constexpr PerEngine() = default;
  PerEngine(const PerEngine&) = delete;
  PerEngine& operator=(const PerEngine&) = delete;

  /// `engine`'s T.
  T& in(Engine& engine) const {
    if (key_ == 0) key_ = Engine::NewLocalKey();
    std::unique_ptr<Engine::LocalState>& slot = engine.localState(key_);
    if (!slot) slot = std::make_unique<Value>();
    return static_cast<Value*>(slot.get())->value;
  }
  /// The current engine's T; nullptr with no engine.
  T* current() const {
    Engine* e = Engine::TryCurrent();
    return e ? &in(*e) : nullptr;
  }

 private:
  struct Value : Engine::LocalState {
    T value{};
  };
  mutable std::size_t key_ = 0;  // 0 until first use
};

/// A game singleton's reference (`AdsManager::instance`) kept per engine under its one static
/// name: reading reads the current engine's, setting it to a component sets the one of the
/// engine that component lives in.
template <class T>
class PerEngineRef {
 public:
  constexpr PerEngineRef() = default;
  T* get() const {
    const Ref<T>* r = refs_.current();
    return r ? r->get() : nullptr;
  }
  T& operator*() const {
    T* p = get();
    if (!p) ThrowEmptyRef(typeid(T));
    return *p;
  }
  T* operator->() const { return &**this; }
  explicit operator bool() const { return get() != nullptr; }
  PerEngineRef& operator=(T* p) {
    Engine& owner = p && p->gameObject() ? p->gameObject()->engine() : Engine::Current();
    refs_.in(owner) = Ref<T>(p);
    return *this;
  }

 private:
  PerEngine<Ref<T>> refs_;
};

}  // namespace engine
