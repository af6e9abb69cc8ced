/*
 * Turns the state of a running engine into one JSON document that tools can compare. DumpWorld
 * starts at each object without a parent and goes down the hierarchy, adding a flat entry per
 * object with its path, placement and components. Two hooks kept in function-local statics add
 * what the engine does not know: an audio provider and state functions looked up by component type
 * name. They are shared by all engines in the process and should be registered before the dump.
 */
#include "platform/engine/dump.h"

#include <cmath>
#include <fstream>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/registry.h"

namespace engine {

namespace {

std::function<DumpAudioState()>& AudioProvider() {
  static std::function<DumpAudioState()> p;
  return p;
}

std::unordered_map<std::string, std::function<nlohmann::json(const Component&)>>& StateFns() {
  static std::unordered_map<std::string, std::function<nlohmann::json(const Component&)>> m;
  return m;
}

// Four decimals keep float noise out of files that tools compare.
double Round(double v) {
  // 1.23456 becomes 1.2346. A small negative such as -0.00001 rounds to -0.0, which equals 0 and
  // is replaced below so that no "-0.0" is printed.
  double r = std::round(v * 10000.0) / 10000.0;
  return r == 0 ? 0.0 : r;
}

nlohmann::json Vec(Vec3 v) {
  return {Round(v.x), Round(v.y), Round(v.z)};
}

nlohmann::json ComponentEntry(Component& c) {
  nlohmann::json j = {{"type", std::string(c.TypeName())}};
  if (c.IsBehaviour()) j["enabled"] = static_cast<Behaviour&>(c).enabled();
  nlohmann::json events = nlohmann::json::object();
  for (auto& [name, e] : EventFieldsOf(c)) events[name] = e->MethodNames();
  if (!events.empty()) j["events"] = std::move(events);
  // Goes from the component's own type up through its bases and stops at the first with a state
  // function, so a derived type's function hides its base's.
  for (const TypeInfo* t = Registry::Get().TypeOf(c); t; t = t->base) {
    auto it = StateFns().find(t->name);
    if (it == StateFns().end()) continue;
    try {
      j["state"] = it->second(c);
    } catch (const std::exception& ex) {
      // A throwing state function costs only this component's state, not the dump.
      j["state"] = {{"error", ex.what()}};
    }
    break;
  }
  return j;
}

void AddTree(GameObject* go, const std::string& prefix, nlohmann::json& out) {
  // Leaves out the object together with everything below it.
  if (go->IsDestroyRequested()) return;
  const std::string path = prefix.empty() ? go->name : prefix + "/" + go->name;
  Transform* t = go->transform();
  nlohmann::json j = {{"path", path},
                      {"scene", go->scene() ? go->scene()->name : ""},
                      {"active", go->activeInHierarchy()},
                      {"tag", go->tag},
                      {"position", Vec(t->position())},
                      {"rotation", Vec(t->eulerAngles())}};
  nlohmann::json comps = nlohmann::json::array();
  for (auto& c : go->components()) comps.push_back(ComponentEntry(*c));
  j["components"] = std::move(comps);
  out.push_back(std::move(j));
  for (Transform* ch : t->children()) AddTree(ch->gameObject(), path, out);
}

}  // namespace

void SetDumpAudioProvider(std::function<DumpAudioState()> provider) {
  AudioProvider() = std::move(provider);
}

void RegisterDumpState(std::string typeName, std::function<nlohmann::json(const Component&)> fn) {
  StateFns()[std::move(typeName)] = std::move(fn);
}

nlohmann::json DumpWorld(Engine& engine) {
  DumpAudioState audio;
  // Without a provider the default audio values are written.
  if (AudioProvider()) audio = AudioProvider()();
  Scene* active = engine.scenes().activeScene();
  nlohmann::json objects = nlohmann::json::array();
  for (GameObject* go : engine.AllObjects())
    if (!go->transform()->parent()) AddTree(go, "", objects);
  return {
      {"version", 1},
      {"frame", engine.time().frameCount},
      {"time", Round(engine.time().time)},
      {"unscaledTime", Round(engine.time().unscaledTime)},
      {"scene",
       {{"buildIndex", active ? active->buildIndex : -1}, {"name", active ? active->name : ""}}},
      {"timeScale", Round(engine.time().timeScale)},
      {"audio", {{"volume", Round(audio.volume)}, {"paused", audio.paused}}},
      {"objects", std::move(objects)}};
}

bool WriteDump(Engine& engine, const std::string& path, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << DumpWorld(engine).dump(2) << "\n";
  // Catches a failed open as well as a failed write.
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace engine
