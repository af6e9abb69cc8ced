#pragma once
// A behaviour that writes every lifecycle call it receives into a shared journal, and the
// fixture of a fresh headless engine per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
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

/// A headless engine over the fixture folder with a data folder of its own per test, removed
/// afterwards.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("vh-engine-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(dir);
    eng = std::make_unique<engine::Engine>(TestConfig(dir.string()));
  }
  void TearDown() override {
    eng.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<engine::Engine> eng;
};

}  // namespace enginetest
