#pragma once
// The bindable event of buttons, toggles and start-up hooks: a list of bindings, each a target
// object, an optional component type, a method name and an optional constant argument, plus
// listeners added from code. A file writes it as
//   "onClick": [ { "target": "..", "method": "OnPress_Close" },
//                { "target": "#x", "type": "HUDListner", "method": "Foo", "arg": 3 } ]
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/field_codec.h"
#include "platform/engine/object.h"

namespace engine {

class Component;
struct MethodArg;

class Event {
 public:
  struct Binding {
    Ref<GameObject> target;
    /// Registered component type to call on; empty: the first component that has the method.
    std::string type;
    std::string method;
    /// The constant argument; null: the caller's dynamic argument (a toggle's bool) is passed.
    std::shared_ptr<MethodArg> arg;
  };

  void AddBinding(GameObject* target, std::string method, std::string type = {});
  void AddBinding(GameObject* target, std::string method, const MethodArg& constant,
                  std::string type = {});
  /// Returns an id for RemoveListener.
  int AddListener(std::function<void()> fn);
  /// A listener that receives the invocation's dynamic argument (a toggle's bool).
  int AddListener(std::function<void(const MethodArg&)> fn);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }

  /// Calls every binding (through the registry), then every listener.
  void Invoke() const;
  /// As Invoke(), passing `dynamicArg` to the bindings that have no constant argument.
  void Invoke(const MethodArg& dynamicArg) const;

  /// The bound method names in order, for dumps and the script runner's "@Method".
  std::vector<std::string> MethodNames() const;
  const std::vector<Binding>& bindings() const { return bindings_; }
  size_t listenerCount() const { return listeners_.size(); }
  bool empty() const { return bindings_.empty() && listeners_.empty(); }

 private:
  friend std::string ReadEvent(const nlohmann::json& j, Event& e, LoadContext& ctx);
  std::vector<Binding> bindings_;
  std::vector<std::pair<int, std::function<void(const MethodArg&)>>> listeners_;
  int nextListener_ = 1;
};

/// The Event fields of a live component with their registered field names (own type and bases).
std::vector<std::pair<std::string, Event*>> EventFieldsOf(Component& c);
/// The Event field `field` of a component, or nullptr.
Event* FindEventField(Component& c, const std::string& field);

}  // namespace engine
