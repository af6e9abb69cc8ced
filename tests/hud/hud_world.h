#pragma once
// A headless game scene for the HUD and its screens: the real HUD and screen templates, sprites,
// sounds and fonts of assets/, on a small fixture of scenes and level descriptions
// (tests/fixtures/hud): services with a record of two modes of six levels, the level run, a
// camera, a car on flat ground and the HUD. The content folder is put together per test from
// links, so nothing of assets/ is copied. Frames are 1/64 s, exact in binary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "hud/hud_listner.h"
#include "level/gameplay_script.h"
#include "platform/ads/ad_system.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/driving_inputs.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/db.h"
#include "tests/support/headless_world.h"

namespace hudtest {

namespace fs = std::filesystem;
using engine::ads::AdKind;

enum Scene { kStart = 0, kMenu = 1, kGame = 2, kGameB = 3 };

struct WorldOptions {
  /// An ad manager on a scripted network (start 0.5 s, loads 1 s); nullopt: no ad manager.
  std::optional<double> rewardedFill;
  double interstitialFill = 1;
  /// The record's layout preference.
  bool steering = false;
  /// How many of the fixture's six level descriptions the content holds (the record keeps six).
  int levels = 6;
};

inline std::string TestName() {
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

/// assets/ with the fixture's build list, scenes and level descriptions in place of the game's.
inline std::string MakeContent(int levels = 6) {
  // A folder of its own for every world, also for the worlds one test makes in turn.
  static int made = 0;
  const fs::path dir =
      fs::temp_directory_path() /
      ("vh-hud-" + TestName() + "-" + std::to_string(getpid()) + "-" + std::to_string(++made));
  fs::remove_all(dir);
  const fs::path assets = VH_ASSETS_DIR, fixture = VH_FIXTURES_DIR "/hud";
  fs::create_directories(dir / "Resources");
  for (const char* d : {"Audio", "Fonts", "Ads"}) fs::create_directory_symlink(assets / d, dir / d);
  for (const char* d : {"Menues", "Sprites"})
    fs::create_directory_symlink(assets / "Resources" / d, dir / "Resources" / d);
  const fs::path descriptions = fs::path("Templates") / "LevelsScriptables";
  fs::create_directories(dir / "Resources" / descriptions);
  for (int n = 0; n < levels; ++n) {
    const std::string file = std::to_string(n) + ".json";
    fs::create_symlink(fixture / "Resources" / descriptions / file,
                       dir / "Resources" / descriptions / file);
  }
  fs::create_directory_symlink(fixture / "Scenes", dir / "Scenes");
  fs::create_symlink(fixture / "build.json", dir / "build.json");
  return dir.string();
}

inline engine::ads::AdSettings ScriptedAds(double rewardedFill, double interstitialFill) {
  engine::ads::AdSettings s;
  s.applicationId = "hud-test";
  s.clientKey = "hud-key";
  s.startLatencySeconds = 0.5;
  s.placements["default"] = {{AdKind::kBanner, "b"},
                             {AdKind::kInterstitial, "i"},
                             {AdKind::kVideo, "v"},
                             {AdKind::kRewarded, "r"}};
  s.placements["Zone 1"] = {{AdKind::kInterstitial, "i1"}};
  s.placements["Zone 2"] = {{AdKind::kInterstitial, "i2"}};
  for (AdKind kind : engine::ads::kAllAdKinds) s.Kind(kind) = {1.0, 1.0};
  s.Kind(AdKind::kRewarded).fillRate = rewardedFill;
  s.Kind(AdKind::kInterstitial).fillRate = interstitialFill;
  return s;
}

class HudWorld {
 public:
  static constexpr double kFrame = 1.0 / 64;

  explicit HudWorld(WorldOptions o = {}) : content_(MakeContent(o.levels)) {
    vhtest::HeadlessWorld::Options w;
    w.assetsDir = content_;
    w.fps = 64;
    w.registerTypes = [] { game::RegisterAllTypes(); };
    const bool ads = o.rewardedFill.has_value();
    w.installSystems = [o, ads](engine::Engine& e) {
      engine::ads::AdSdkOptions opts;
      opts.settings = ScriptedAds(o.rewardedFill.value_or(0), o.interstitialFill);
      opts.headless = true;
      opts.seed = 1;
      opts.recordCalls = true;
      if (ads) engine::ads::AdSystem::Install(e, std::move(opts));
      game::InstallGameSystems(e);
    };
    world_ = std::make_unique<vhtest::HeadlessWorld>(std::move(w));
    ResetInputs();
    EXPECT_TRUE(world_->LoadScene(kGame));
    engine::GameObject* services = world_->LoadFixture("hud/services.json");
    EXPECT_NE(services, nullptr);
    prefs().IsSteerControl() = o.steering;
    if (ads) {
      world_->engine().CreateGameObject("AdsManager")->AddComponent<game::AdsManager>();
      // Start the ad manager and let the network fill its first loads.
      world_->StepSeconds(2);
    }
    // The car is the run's vehicle, as level set-up hands it over.
    if (game::HUDListner* h = hud()) h->carController = car();
  }
  ~HudWorld() {
    world_.reset();
    std::error_code ec;
    fs::remove_all(content_, ec);
    ResetInputs();
  }

  static void ResetInputs() {
    engine::DrivingInputs::accelVal = engine::DrivingInputs::brakeVal = 0;
    engine::DrivingInputs::handBrakeVal = engine::DrivingInputs::turnVal = 0;
  }

  vhtest::HeadlessWorld& w() { return *world_; }
  engine::Engine& eng() { return world_->engine(); }
  void Frames(int n) { world_->StepFrames(n); }
  void Seconds(double s) { Frames(static_cast<int>(s * 64 + 0.5)); }

  game::Prefs& prefs() { return game::Toolbox::DB()->prefs; }
  game::GameManager& gm() { return *game::Toolbox::GameManager(); }
  game::SoundManager& sound() { return *game::Toolbox::Soundmanager(); }
  game::GameplayScript* run() { return game::Toolbox::GameplayScript(); }
  game::HUDListner* hud() { return game::Toolbox::HUDListner(); }
  engine::VehicleController* car() {
    engine::GameObject* go = Any("Car");
    return go ? go->GetComponent<engine::VehicleController>() : nullptr;
  }

  /// The object named `name`, active or not, not on its way out.
  engine::GameObject* Any(const std::string& name) {
    for (engine::GameObject* go : eng().AllObjects())
      if (go->name == name && !go->IsDestroyRequested()) return go;
    return nullptr;
  }
  int Count(const std::string& name) {
    int n = 0;
    for (engine::GameObject* go : eng().AllObjects())
      if (go->name == name && !go->IsDestroyRequested()) ++n;
    return n;
  }
  template <class T>
  T* Widget(const std::string& name) {
    engine::GameObject* go = Any(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  std::string TextOf(const std::string& name) {
    auto* t = Widget<engine::Text>(name);
    return t ? t->text : "<no text " + name + ">";
  }
  bool Shown(const std::string& name) {
    engine::GameObject* go = Any(name);
    return go && go->activeInHierarchy();
  }
  int ActiveScene() { return eng().scenes().activeScene()->buildIndex; }

  /// One-shots still sounding on the effects source, and the music source's clip.
  std::vector<engine::audio::ClipPtr> Effects() { return sound().audioo->View().oneShots; }
  engine::audio::ClipPtr Music() { return sound().bgMusicSource->View().clip; }

  // Ads ------------------------------------------------------------------------------------
  engine::ads::AdSdk& Sdk() { return engine::ads::AdSystem::Of(eng()).sdk(); }
  /// Shows of `kind` asked of the network so far.
  int Shows(AdKind kind) {
    int n = 0;
    for (const auto& c : Sdk().Calls())
      if (c.call == engine::ads::AdCallKind::kShow && c.kind == kind) ++n;
    return n;
  }

  /// Selects mode 0 with levels 0..`lastOpen` unlocked and level `level` selected.
  void Record(int level, int lastOpen, int mode = 0) {
    prefs().LastSelectedMode() = mode;
    prefs().LastSelectedLevel() = level;
    auto& flags = *(*prefs().GameMode())[static_cast<size_t>(mode)]->LevelUnlocked();
    for (size_t i = 0; i < flags.size(); ++i) flags[i] = static_cast<int>(i) <= lastOpen;
  }
  std::vector<bool> Unlocked(int mode = 0) {
    return *(*prefs().GameMode())[static_cast<size_t>(mode)]->LevelUnlocked();
  }

 private:
  std::string content_;
  std::unique_ptr<vhtest::HeadlessWorld> world_;
};

}  // namespace hudtest
