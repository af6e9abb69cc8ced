/*
 * Installs audio, UI, physics and ads into an engine, taking the ad options from that engine's
 * config.
 */
#include "app/game_systems.h"

#include "platform/ads/ad_system.h"
#include "platform/audio/audio_engine_system.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/ui_system.h"

namespace game {

void InstallGameSystems(engine::Engine& eng) {
  engine::audio::AudioEngineSystem::Install(eng);
  engine::UiSystem::Install(eng);
  engine::PhysicsSystem::Of(eng);
  // An ad system installed earlier is kept, along with its options.
  if (!eng.GetSystem<engine::ads::AdSystem>()) {
    engine::ads::AdSdkOptions ads;
    ads.settingsFile = eng.config().assetsDir + "/Ads/ads-settings.json";
    ads.headless = eng.config().headless;
    // A seed of 0 leaves the default of AdSdkOptions in place.
    if (eng.config().seed != 0) ads.seed = eng.config().seed;
    ads.log = [](const std::string& line) { engine::Debug::LogError(line); };
    engine::ads::AdSystem::Install(eng, std::move(ads));
  }
}

}  // namespace game
