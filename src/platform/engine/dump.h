#pragma once
// The dump: the state of every loaded object as JSON, for scripts, bug reports and outside test
// tools (format in docs/dump.md; keep it stable).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Engine;
class Component;

struct DumpAudioState {
  float volume = 1;
  bool paused = false;
};

/// The audio layer reports the listener's volume and pause state through this.
void SetDumpAudioProvider(std::function<DumpAudioState()> provider);

/// A component type adds its visible state (a text widget's text, a toggle's isOn, ...) to its
/// entry. Types derived from `typeName` use it too unless they register their own.
void RegisterDumpState(std::string typeName, std::function<nlohmann::json(const Component&)> fn);

nlohmann::json DumpWorld(Engine& engine);
/// Writes DumpWorld to `path`; false and `error` when the file cannot be written.
bool WriteDump(Engine& engine, const std::string& path, std::string* error);

}  // namespace engine
