#pragma once
// A headless engine over the game's assets with the presentation types registered, the UI,
// render-scene and physics systems installed and an empty game scene to build objects in. Frames
// are 1/64 s by default (exact in binary: one second is exactly 64 frames).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/register_core_types.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "hud/register_hud_types.h"
#include "level/gameplay_script.h"
#include "level/level_hud.h"
#include "level/register_level_types.h"
#include "platform/audio/audio_clip_asset.h"
#include "platform/audio/audio_engine_system.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/physics/physics_registry.h"
#include "platform/physics/physics_system.h"
#include "platform/render/scene/render_scene_types.h"
#include "platform/ui/ui_registration.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/vehicle_registry.h"
#include "presentation/register_presentation_types.h"
#include "progress/db.h"
#include "tests/support/headless_world.h"

namespace prestest {

/// Stands in for the HUD: publishes itself, so the level run can switch it on and off.
class FixtureHud : public engine::Behaviour, public game::LevelHud {
  VH_COMPONENT(HUDListner)
 public:
  void Awake() override { game::Toolbox::Set_HudListner(this); }
  void SetLvlTxt(std::string) override {}
  void OnPress_Reverse() override {}
  void ResetControls() override {}
  void SetCarController(engine::VehicleController*) override {}
};

inline void RegisterAll() {
  engine::audio::RegisterAudioTypes();
  engine::RegisterUiTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterVehicleTypes();
  engine::RegisterRenderSceneTypes();
  game::RegisterProgressTypes();
  game::RegisterCoreTypes();
  game::RegisterLevelTypes();
  game::RegisterPresentationTypes();
  game::RegisterHudTypes();  // the tutorial dialogue
  engine::Registry::Get().Component<FixtureHud, engine::Behaviour>().Method(
      "ResetControls", &FixtureHud::ResetControls);
}

/// The small fixture folder (a spark effect, two scenes); the game's assets for its screens.
inline const char* kFixtures = VH_FIXTURES_DIR "/presentation";
inline const char* kGameAssets = VH_ASSETS_DIR;

inline vhtest::HeadlessWorld::Options Options(std::string assetsDir, double fps) {
  vhtest::HeadlessWorld::Options o;
  o.assetsDir = std::move(assetsDir);
  o.fps = fps;
  o.registerTypes = RegisterAll;
  o.installSystems = [](engine::Engine& e) {
    engine::audio::AudioEngineSystem::Install(e);
    engine::UiSystem::Install(e);
    engine::InstallRenderScene(e);
    engine::PhysicsSystem::Of(e);
  };
  return o;
}

class World {
 public:
  static constexpr double kFrame = 1.0 / 64;

  explicit World(std::string assetsDir = kFixtures, double fps = 64)
      : w_(Options(std::move(assetsDir), fps)) {
    w_.engine().scenes().CreateEmptyScene("Game", 2);
  }

  vhtest::HeadlessWorld& hw() { return w_; }
  engine::Engine& engine() { return w_.engine(); }

  engine::GameObject* Make(const std::string& name, engine::Vec3 pos = {},
                           engine::GameObject* parent = nullptr) {
    engine::GameObject* go = engine().CreateGameObject(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->localPosition = pos;
    return go;
  }
  /// An inactive object, so fields can be set before Awake/OnEnable; activate it to start.
  engine::GameObject* MakeInactive(const std::string& name, engine::Vec3 pos = {}) {
    engine::GameObject* go = Make(name, pos);
    go->SetActive(false);
    return go;
  }
  void Frames(int n) { w_.StepFrames(n); }
  void Seconds(double s) { Frames(static_cast<int>(s / w_.frameTime() + 0.5)); }
  float Time() { return static_cast<float>(engine().time().time); }

  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const engine::LogLine& l : w_.log())
      if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    return out;
  }
  int CountLines(std::string_view text) const { return w_.CountLines(text); }

  /// The persistent services object: a sound manager with an effects source (and the rest of
  /// the services the Toolbox completes it with).
  game::SoundManager* Services() {
    engine::GameObject* go = Make("Services");
    auto* effects = go->AddComponent<engine::AudioSource>();
    effects->playOnAwake = false;
    auto* music = go->AddComponent<engine::AudioSource>();
    music->playOnAwake = false;
    auto* sm = go->AddComponent<game::SoundManager>();
    sm->audioo = effects;
    sm->bgMusicSource = music;
    sm->buttonPressYes = Tone("yes");
    go->AddComponent<game::Toolbox>();
    game::Toolbox::DB()->prefs.FirstRun() = false;  // no consent popup over the screens
    return sm;
  }
  /// A published level run (not started: only its slot and its HUD switch are used) and a HUD.
  game::GameplayScript* LevelRun(engine::GameObject** hud = nullptr) {
    engine::GameObject* h = Make("HUD");
    h->AddComponent<FixtureHud>();
    if (hud) *hud = h;
    engine::GameObject* go = Make("Gameplay");
    auto* run = go->AddComponent<game::GameplayScript>();
    run->set_enabled(false);
    return run;
  }

  static std::shared_ptr<engine::AudioClip> Tone(const std::string& name) {
    auto pcm = std::make_shared<engine::audio::AudioClip>();
    pcm->name = name;
    pcm->sampleRate = 8000;
    pcm->channels = 1;
    pcm->samples.assign(800, 0.1f);
    return engine::AudioClip::FromPcm(pcm, "Audio/" + name);
  }

 private:
  vhtest::HeadlessWorld w_;
};

inline testing::AssertionResult Near(engine::Vec3 a, engine::Vec3 b, float eps = 1e-3f) {
  if (engine::Distance(a, b) <= eps) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                     << ", " << b.y << ", " << b.z << ")";
}

}  // namespace prestest
