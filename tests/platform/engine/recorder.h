#pragma once
// A behaviour that writes every lifecycle call it receives into a shared journal.
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace enginetest {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public engine::Behaviour {
  VH_COMPONENT(Recorder)
 public:
  std::string label = "r";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }
  void OnApplicationFocus(bool f) override { Note(f ? "Focus(true)" : "Focus(false)"); }
  void Ping() { Note("Ping"); }
  void Note(const std::string& what) { Journal().push_back(label + "." + what); }

  static void Register() {
    engine::Registry::Get().Component<Recorder>().Method("Ping", &Recorder::Ping);
  }
};

/// Journal entries of one label, in order.
inline std::vector<std::string> Of(const std::string& label) {
  std::vector<std::string> out;
  for (auto& e : Journal())
    if (e.rfind(label + ".", 0) == 0) out.push_back(e.substr(label.size() + 1));
  return out;
}

inline engine::EngineConfig TestConfig(const std::string& dataDir) {
  engine::EngineConfig c;
  c.assetsDir = VH_FIXTURES_DIR;
  c.dataDir = dataDir;
  c.headless = true;
  c.seed = 1;
  return c;
}

}  // namespace enginetest
