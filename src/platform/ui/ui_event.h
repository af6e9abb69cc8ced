#pragma once
// The widgets' events are the engine's bound events (a target, a method name, an optional
// constant argument). Until the data-file loader brings engine::Event, a plain listener list with
// the same calls stands in so the widgets and their tests build on their own.
#if __has_include("platform/engine/event.h")
#include "platform/engine/event.h"
#define VH_UI_HAS_ENGINE_EVENT 1
#else
#include <functional>
#include <vector>

#include "platform/engine/registry.h"

namespace engine {
class Event {
 public:
  using Listener = std::function<void(const MethodArg&)>;
  void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke() { Invoke(MethodArg{}); }
  void Invoke(const MethodArg& dynamicArg) {
    auto copy = listeners_;  // a listener may add or remove listeners
    for (auto& l : copy) l(dynamicArg);
  }

 private:
  std::vector<Listener> listeners_;
};
}  // namespace engine
#endif
