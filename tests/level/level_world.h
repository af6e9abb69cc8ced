/*
 * Runs the real engine and game code without a display, so that a test can select a level, load a
 * game scene and step time frame by frame. The constructor registers the types, creates the engine
 * and loads the start scene; after that a test writes prefs, calls Play, and nothing is built
 * until Frames or Seconds ticks the engine. A log sink collects lines from before the first scene
 * load, and Errors and Logged read that list until ClearLog empties it. Object lookups walk the
 * engine's whole object list, so they also reach inactive objects. Driving inputs and the time
 * scale are shared by the whole process and outlive a world.
 */
#pragma once
// A headless engine over the small level fixture folder (tests/fixtures/level): the services
// scene, a game scene with weather, environments, a camera, a light and a HUD stand-in, the
// level descriptions, level and vehicle templates and the end-screen templates. Frames are
// 1/64 s (exact in binary, so one second is exactly 64 frames).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/register_core_types.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "level/level_hud.h"
#include "level/levels_manager.h"
#include "level/register_level_types.h"
#include "platform/audio/audio_engine_system.h"
#include "platform/engine/driving_inputs.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/registry.h"
#include "platform/physics/physics_registry.h"
#include "platform/physics/physics_system.h"
#include "platform/render/scene/render_scene_types.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "progress/db.h"

namespace leveltest {

/// Stands in for the HUD of the game scene: the members level play calls, each call written
/// down in order. It publishes itself like the real one.
class FixtureHud : public engine::Behaviour, public game::LevelHud {
  VH_COMPONENT(HUDListner)
 public:
  std::string levelTxt;
  engine::Ref<engine::VehicleController> carController;
  std::vector<std::string> calls;

  void Awake() override { game::Toolbox::Set_HudListner(this); }
  void SetLvlTxt(std::string s) override {
    calls.push_back("SetLvlTxt");
    levelTxt = std::move(s);
  }
  // The brake stays at 1 after a later ResetControls, which clears throttle and steering and
  // leaves the brake values as they are.
  void OnPress_Reverse() override {
    calls.push_back("OnPress_Reverse");
    engine::DrivingInputs::brakeVal = 1;
  }
  void ResetControls() override {
    calls.push_back("ResetControls");
    engine::DrivingInputs::accelVal = 0;
    engine::DrivingInputs::turnVal = 0;
  }
  // Keeps the controller without adding an entry to calls, so a test comparing that list must
  // check carController separately.
  void SetCarController(engine::VehicleController* controller) override {
    carController = controller;
  }
};

// Has to run before a scene is loaded, so that a scene object can carry this component and have
// its fields filled by name.
inline void RegisterFixtureHud() {
  engine::Registry::Get()
      .Component<FixtureHud, engine::Behaviour>()
      .Field("levelTxt", &FixtureHud::levelTxt)
      .Field("carController", &FixtureHud::carController)
      .Method("SetLvlTxt", &FixtureHud::SetLvlTxt)
      .Method("OnPress_Reverse", &FixtureHud::OnPress_Reverse)
      .Method("ResetControls", &FixtureHud::ResetControls);
}

// The values are passed straight to LoadScene as indexes, so they must follow the order of the
// fixture's build list.
enum Scene { kStart = 0, kMenu = 1, kGame = 2, kGameTestMode = 3 };

class LevelWorld {
 public:
  static constexpr double kFrame = 1.0 / 64;

  LevelWorld() {
    // The data folder is named after the running test, so tests do not share saved prefs. A world
    // can therefore be created only while a test runs. Parameterised names contain slashes, which
    // become underscores to keep the name a single folder: "Levels/LevelSetUp" gives
    // "Levels_LevelSetUp".
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dataDir_ = (std::filesystem::temp_directory_path() / ("vh-level-" + name)).string();
    // Clears what an aborted earlier run may have left, so that prefs start from their defaults.
    std::filesystem::remove_all(dataDir_);
    engine::RegisterEngineTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterVehicleTypes();
    engine::RegisterRenderSceneTypes();
    engine::audio::RegisterAudioTypes();
    game::RegisterProgressTypes();
    game::RegisterCoreTypes();
    game::RegisterLevelTypes();
    RegisterFixtureHud();
    engine::EngineConfig c;
    c.assetsDir = VH_FIXTURES_DIR "/level";
    c.dataDir = dataDir_;
    c.headless = true;
    c.seed = 7;
    eng_ = std::make_unique<engine::Engine>(c);
    engine::audio::AudioEngineSystem::Install(*eng_);
    engine::PhysicsSystem::Of(*eng_);
    eng_->log().AddSink([this](const engine::LogLine& l) { lines_.push_back(l); });
    std::string error;
    EXPECT_TRUE(eng_->scenes().LoadBuildList(&error)) << error;
    EXPECT_TRUE(eng_->scenes().LoadScene(kStart, &error)) << error;
    // These are static values that the previous test in the same process may have left set.
    engine::DrivingInputs::accelVal = engine::DrivingInputs::brakeVal = 0;
    engine::DrivingInputs::handBrakeVal = engine::DrivingInputs::turnVal = 0;
  }
  ~LevelWorld() {
    // The engine goes first, while lines_ still exists, because the log sink writes to it through
    // this object. Left to member order, lines_ would be destroyed before the engine. It also ends
    // the engine's use of the data folder before the folder is deleted.
    eng_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  game::Prefs& prefs() const { return game::Toolbox::DB()->prefs; }
  game::GameManager& gm() const { return *game::Toolbox::GameManager(); }
  game::GameplayScript* run() const { return game::Toolbox::GameplayScript(); }
  // When the typed search finds nothing, the full object list is walked, which also covers a HUD
  // on an inactive object. Returns null if the loaded scene has none.
  FixtureHud* hud() const {
    auto* h = eng_->FindObjectOfType<FixtureHud>();
    if (h) return h;
    for (engine::GameObject* go : eng_->AllObjects())
      if (auto* c = go->GetComponent<FixtureHud>()) return c;
    return nullptr;
  }
  game::LevelsManager* levels() const {
    for (engine::GameObject* go : eng_->AllObjects())
      if (auto* c = go->GetComponent<game::LevelsManager>()) return c;
    return nullptr;
  }

  /// Selects `level` and loads game scene `scene` at once; set-up runs in the next frame.
  void Play(int level, int scene = kGame) {
    // The choice must be stored before the load, because set-up reads it to decide what to build.
    prefs().LastSelectedLevel() = level;
    std::string error;
    // A failed ASSERT ends Play alone, not the test that called it.
    ASSERT_TRUE(eng_->scenes().LoadScene(scene, &error)) << error;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng_->Tick(kFrame);
  }
  // Rounds to the nearest whole frame: 0.5 s gives 32 frames and 1.1 s gives 70 (70.4 rounded).
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

  engine::Engine& eng() const { return *eng_; }
  /// The object named `name`, active or not; nullptr if none is alive.
  engine::GameObject* Any(const std::string& name) const {
    // An object marked for destruction can still be in the engine's list, so it is skipped and
    // counts as gone. Count uses the same test, so Any returns null exactly when Count returns 0.
    for (engine::GameObject* go : eng_->AllObjects())
      if (go->name == name && !go->IsDestroyRequested()) return go;
    return nullptr;
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (engine::GameObject* go : eng_->AllObjects())
      if (go->name == name && !go->IsDestroyRequested()) ++n;
    return n;
  }
  // Builds a new list on each call, covering the time since the world was created or ClearLog was
  // last called. Errors from loading the start scene are included.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (auto& l : lines_)
      if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    return out;
  }
  bool Logged(const std::string& text) const {
    for (auto& l : lines_)
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }
  void ClearLog() { lines_.clear(); }

 private:
  std::string dataDir_;
  std::unique_ptr<engine::Engine> eng_;
  std::vector<engine::LogLine> lines_;
};

}  // namespace leveltest
