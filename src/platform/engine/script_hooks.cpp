/*
 * Finds the object a script step names and delivers a press, release or click to it. A registered
 * UI hook takes the touch whole and its answer is returned unchanged; otherwise the object's own
 * Event fields are invoked. Screenshots go through the hook of the engine concerned, and without
 * one the answer is kNoRenderer.
 */
#include "platform/engine/script_hooks.h"

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/registry.h"

namespace engine {

namespace {

bool Usable(const GameObject* go) {
  return go && go->activeInHierarchy() && !go->IsDestroyRequested();
}

// Invokes every Event field called `field` on the enabled components of `go`.
int InvokeEvents(GameObject& go, const std::string& field) {
  // Disabled behaviours are skipped, while components that are not behaviours always take part.
  std::vector<Event*> events;
  for (auto& c : go.components()) {
    if (c->IsBehaviour() && !static_cast<Behaviour*>(c.get())->enabled()) continue;
    if (Event* e = FindEventField(*c, field)) events.push_back(e);
  }
  // The object may go away while its events run (a close button); collect first.
  Ref<GameObject> keep(&go);
  int n = 0;
  for (Event* e : events) {
    if (!keep) break;
    e->Invoke();
    ++n;
  }
  return n;
}

// The check counts disabled components too, so an object whose only matching event sits on a
// disabled behaviour succeeds without invoking anything.
bool Fallback(GameObject& go, const char* field, std::string* error) {
  bool has = false;
  for (auto& c : go.components()) has = has || FindEventField(*c, field) != nullptr;
  if (!has) {
    if (error) *error = "'" + go.name + "' has no " + field + " event";
    return false;
  }
  InvokeEvents(go, field);
  return true;
}

}  // namespace

WidgetHooks& WidgetHooks::Shared() {
  static WidgetHooks hooks;
  return hooks;
}

// ":Door" returns the first usable object with a Door component; a lone ":" is looked up as a
// name. Finding nothing is no error here, since callers may ask again each frame.
GameObject* FindActive(Engine& engine, const std::string& query) {
  if (query.size() > 1 && query[0] == ':') {
    const std::string type = query.substr(1);
    for (GameObject* go : engine.AllObjects())
      if (Usable(go) && go->GetComponentByName(type)) return go;
    return nullptr;
  }
  return engine.Find(query);
}

// "@Close" returns the first usable object with an event that lists the method Close, whether or
// not the component holding it is enabled.
GameObject* FindWidget(Engine& engine, const std::string& name, std::string* error) {
  if (name.size() > 1 && name[0] == '@') {
    const std::string method = name.substr(1);
    for (GameObject* go : engine.AllObjects()) {
      if (!Usable(go)) continue;
      for (auto& c : go->components())
        for (auto& [field, e] : EventFieldsOf(*c))
          for (auto& m : e->MethodNames())
            if (m == method) return go;
    }
    if (error) *error = "no active object has an event that calls " + method;
    return nullptr;
  }
  GameObject* go = engine.Find(name);
  if (!go && error) *error = "no active object named '" + name + "'";
  return go;
}

bool PressWidget(GameObject& widget, std::string* error) {
  if (auto& h = WidgetHooks::Shared().press) return h(widget, error);
  return Fallback(widget, "onPointerDown", error);
}

bool ReleaseWidget(GameObject& widget, std::string* error) {
  if (auto& h = WidgetHooks::Shared().release) return h(widget, error);
  return Fallback(widget, "onPointerUp", error);
}

// Without a hook, onClick must exist, while the down and up events are optional. It is checked
// first so that a click that cannot succeed does not fire the down event.
bool ClickWidget(GameObject& widget, std::string* error) {
  if (auto& h = WidgetHooks::Shared().click) return h(widget, error);
  bool has = false;
  for (auto& c : widget.components()) has = has || FindEventField(*c, "onClick") != nullptr;
  if (!has) {
    if (error) *error = "'" + widget.name + "' has no onClick event";
    return false;
  }
  // A handler may destroy the widget, so each later phase runs only while it still exists. Cutting
  // the sequence short still counts as success.
  Ref<GameObject> keep(&widget);
  InvokeEvents(widget, "onPointerDown");
  if (keep) InvokeEvents(widget, "onPointerUp");
  if (keep) InvokeEvents(widget, "onClick");
  return true;
}

ScreenshotOutcome TakeScreenshot(Engine& engine, const std::string& file, std::string* error) {
  if (auto& h = engine.scriptHooks().screenshot) return h(file, error);
  if (error) *error = "no renderer to take a screenshot";
  return ScreenshotOutcome::kNoRenderer;
}

// Having no current engine gives the same answer as an engine without a screenshot hook.
ScreenshotOutcome TakeScreenshot(const std::string& file, std::string* error) {
  if (Engine* e = Engine::TryCurrent()) return TakeScreenshot(*e, file, error);
  if (error) *error = "no renderer to take a screenshot";
  return ScreenshotOutcome::kNoRenderer;
}

}  // namespace engine
