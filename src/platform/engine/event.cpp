/*
 * Reads, writes and fires events. ReadEvent turns a JSON array into bindings, checking what it can
 * at once and leaving object references to callbacks that run when the file's objects exist, so
 * the Event must stay at its address until then. Invoke runs the bindings in order, calling each
 * method by name through the registry, then the code listeners. Loading and firing both pick the
 * component with Receiver, so they agree on which one answers.
 */
#include "platform/engine/event.h"

#include <exception>

#include "platform/engine/asset.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine {

namespace {

// A named type is strict: if that component lacks the method the result is null, with no search
// among the others. Without a type, the first component in list order that has the method wins.
Component* Receiver(GameObject& go, const Event::Binding& b) {
  const Registry& reg = Registry::Get();
  if (!b.type.empty()) {
    Component* c = go.GetComponentByName(b.type);
    return c && reg.HasMethod(*c, b.method) ? c : nullptr;
  }
  for (auto& c : go.components())
    if (reg.HasMethod(*c, b.method)) return c.get();
  return nullptr;
}

// Objects and assets go into one-key wrappers, such as {"asset": "Sprites/button"}, so that
// ReadEvent can tell them from plain string constants.
nlohmann::json ArgToJson(const MethodArg& a) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>)
          return nullptr;
        else if constexpr (std::is_same_v<V, Object*>)
          return {{"object", codec::WriteHandle(v)}};
        else if constexpr (std::is_same_v<V, std::shared_ptr<Asset>>)
          return {{"asset", v ? nlohmann::json(v->path) : nlohmann::json(nullptr)}};
        else
          return v;
      },
      a.v);
}

}  // namespace

void Event::AddBinding(GameObject* target, std::string method, std::string type) {
  bindings_.push_back({Ref<GameObject>(target), std::move(type), std::move(method), nullptr});
}

void Event::AddBinding(GameObject* target, std::string method, const MethodArg& constant,
                       std::string type) {
  bindings_.push_back({Ref<GameObject>(target), std::move(type), std::move(method),
                       std::make_shared<MethodArg>(constant)});
}

int Event::AddListener(std::function<void()> fn) {
  return AddListener([f = std::move(fn)](const MethodArg&) { f(); });
}

// Ids count up from 1 and do not restart after RemoveAllListeners, so an old id cannot remove a
// newer listener.
int Event::AddListener(std::function<void(const MethodArg&)> fn) {
  listeners_.emplace_back(nextListener_, std::move(fn));
  return nextListener_++;
}

void Event::RemoveListener(int id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
    if (it->first == id) {
      listeners_.erase(it);
      return;
    }
}

void Event::Invoke() const {
  Invoke(MethodArg{});
}

void Event::Invoke(const MethodArg& dynamicArg) const {
  // A handler may close the screen that owns this event; work on copies.
  std::vector<Binding> bindings = bindings_;
  // Listeners that a handler adds or removes take effect from the next Invoke; this round still
  // runs the whole copied list.
  auto listeners = listeners_;
  for (const Binding& b : bindings) {
    GameObject* go = b.target.get();
    if (!go) continue;  // the target went with its screen
    Component* c = Receiver(*go, b);
    if (!c) {
      Debug::LogError("Event: no component " + (b.type.empty() ? "" : b.type + " ") + "of '" +
                      go->name + "' has method '" + b.method + "'");
      continue;
    }
    // Caught per binding, so a method that throws a std::exception is logged and the remaining
    // bindings and listeners still run.
    try {
      Registry::Get().Call(*c, b.method, b.arg ? *b.arg : dynamicArg);
    } catch (const std::exception& ex) {
      Debug::LogError("Event: " + b.method + " on '" + go->name + "' failed: " + ex.what());
    }
  }
  for (auto& [id, fn] : listeners) {
    try {
      fn(dynamicArg);
    } catch (const std::exception& ex) {
      Debug::LogError(std::string("Event: a listener failed: ") + ex.what());
    }
  }
}

std::vector<std::string> Event::MethodNames() const {
  std::vector<std::string> out;
  for (auto& b : bindings_) out.push_back(b.method);
  return out;
}

// Returns an empty string on success. It replaces the bindings but not the listeners, and after an
// error part-way the entries read so far remain.
std::string ReadEvent(const nlohmann::json& j, Event& e, LoadContext& ctx) {
  if (ctx.fromOutsideText) return "";  // bindings come only from the game's own files
  if (j.is_null()) {
    e.bindings_.clear();
    return "";
  }
  if (!j.is_array()) return codec::Expected("an array of bindings", j);
  // Sized up front: the reference callbacks below hold on to their binding by index.
  e.bindings_.assign(j.size(), Event::Binding{});
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string at = std::to_string(i);
    // Wraps msg from the innermost step outwards. With i = 2 and sub "arg/object", the first round
    // gives "/object: msg", the second "/arg/object: msg", and the last NestError "/2/arg/object:
    // msg". The steps are nested one by one because NestError would escape a '/' inside a step to
    // "~1".
    auto Fail = [&at](const std::string& sub, const std::string& msg) {
      std::string err = msg;
      for (size_t end = sub.size(); end != std::string::npos && end > 0;) {
        size_t start = sub.rfind('/', end - 1);
        size_t from = start == std::string::npos ? 0 : start + 1;
        err = codec::NestError(sub.substr(from, end - from), err);
        end = start;
      }
      return codec::NestError(at, err);
    };
    const nlohmann::json& b = j[i];
    if (!b.is_object())
      return codec::NestError(at, codec::Expected("a binding {target, method}", b));
    for (auto& [k, v] : b.items())
      if (k != "target" && k != "type" && k != "method" && k != "arg")
        return codec::NestError(at, "unknown key '" + k + "' in a binding");
    auto method = b.find("method");
    if (method == b.end() || !method->is_string() || method->get<std::string>().empty())
      return Fail("method", "a binding needs a method name");
    auto target = b.find("target");
    if (target == b.end() || !target->is_string())
      return Fail("target", "a binding needs a target (\"#id\" or \"..\")");
    Event::Binding& out = e.bindings_[i];
    out.method = method->get<std::string>();
    if (auto type = b.find("type"); type != b.end()) {
      if (!type->is_string()) return Fail("type", codec::Expected("a string", *type));
      out.type = type->get<std::string>();
      // With a type given, the method can be checked now; without one, the check waits for the
      // target object in the callback below.
      const TypeInfo* t = Registry::Get().Find(out.type);
      if (!t || t->kind != TypeInfo::Kind::Component)
        return Fail("type", "unknown component type '" + out.type + "'");
      if (!t->FindMethod(out.method))
        return Fail("method", out.type + " has no method '" + out.method + "'");
    }
    // The integer test must come before is_number, which is true for integers too: 3 becomes an
    // int, 1.5 a float. A null matches no branch and leaves out.arg unset, so the caller's dynamic
    // argument is passed.
    if (auto arg = b.find("arg"); arg != b.end()) {
      const nlohmann::json& a = *arg;
      if (a.is_boolean()) {
        out.arg = std::make_shared<MethodArg>(a.get<bool>());
      } else if (a.is_number_integer()) {
        out.arg = std::make_shared<MethodArg>(a.get<int>());
      } else if (a.is_number()) {
        out.arg = std::make_shared<MethodArg>(a.get<float>());
      } else if (a.is_string()) {
        out.arg = std::make_shared<MethodArg>(a.get<std::string>());
      } else if (a.is_object() && a.size() == 1 && a.contains("object")) {
        out.arg = std::make_shared<MethodArg>();
        std::string err;
        // The callback shares ownership of this MethodArg, so the object it stores later shows up
        // in the binding's constant, which is empty until then.
        auto slot = out.arg;
        codec::ResolveRef(
            a["object"], ctx, [slot](GameObject* go) { slot->v = static_cast<Object*>(go); }, &err);
        if (!err.empty()) return Fail("arg/object", err);
      } else if (a.is_object() && a.size() == 1 && a.contains("asset") && a["asset"].is_string()) {
        const std::string path = a["asset"].get<std::string>();
        auto asset = ctx.LoadAsset(path, typeid(Asset));
        if (!asset) return Fail("arg/asset", "missing asset '" + path + "'");
        out.arg = std::make_shared<MethodArg>(std::move(asset));
      } else if (!a.is_null()) {
        return Fail("arg",
                    "expected a constant (true, 3, 1.5, \"text\", {\"object\": \"#id\"} or "
                    "{\"asset\": \"path\"}), got " +
                        std::string(a.type_name()));
      }
    }
    std::string err;
    // An empty target string never reaches the callback, so the binding keeps a null target and
    // Invoke skips it. The callback spells out its own "/i/target" prefix because it can run after
    // Fail is gone.
    codec::ResolveRef(
        *target, ctx,
        [&e, i](GameObject* go) {
          Event::Binding& bound = e.bindings_[i];
          bound.target = go;
          // A misspelt method is a fault of the file, found while it loads, not at the first tap.
          if (go && !Receiver(*go, bound))
            throw std::runtime_error("/" + std::to_string(i) + "/target: no component " +
                                     (bound.type.empty() ? "" : bound.type + " ") + "of '" +
                                     go->name + "' has method '" + bound.method + "'");
        },
        &err);
    if (!err.empty()) return Fail("target", err);
  }
  return "";
}

nlohmann::json WriteEvent(const Event& e) {
  nlohmann::json out = nlohmann::json::array();
  for (const Event::Binding& b : e.bindings()) {
    nlohmann::json j = {{"target", codec::WriteHandle(b.target.get())}, {"method", b.method}};
    // Both keys are left out when unset, since ReadEvent takes a missing type as "first component
    // with the method" and a missing arg as "dynamic argument".
    if (!b.type.empty()) j["type"] = b.type;
    if (b.arg) j["arg"] = ArgToJson(*b.arg);
    out.push_back(std::move(j));
  }
  return out;
}

std::vector<std::pair<std::string, Event*>> EventFieldsOf(Component& c) {
  std::vector<std::pair<std::string, Event*>> out;
  // Walks from the component's own type up through its bases, so FindEventField returns a derived
  // field before a base field of the same name. The pointers lead into the component and must not
  // outlive it.
  for (const TypeInfo* t = Registry::Get().TypeOf(c); t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.type == typeid(Event)) out.emplace_back(f.name, static_cast<Event*>(f.at(&c)));
  return out;
}

Event* FindEventField(Component& c, const std::string& field) {
  for (auto& [name, e] : EventFieldsOf(c))
    if (name == field) return e;
  return nullptr;
}

}  // namespace engine
