#include "app/game_systems.h"

#include "platform/ads/ad_system.h"
#include "platform/android/sdl_clipboard.h"
#include "platform/android/share_system.h"
#include "platform/audio/audio_engine_system.h"
#include "platform/engine/engine.h"
#include "platform/net/web_request_system.h"
#include "platform/physics/physics_system.h"
#include "platform/render/scene/render_scene_types.h"
#include "platform/ui/ui_system.h"

namespace game {

void InstallGameSystems(engine::Engine& eng) {
  engine::audio::AudioEngineSystem::Install(eng);
  engine::UiSystem::Install(eng);
  engine::InstallRenderScene(eng);
  engine::PhysicsSystem::Of(eng);
  engine::net::WebRequestSystem::Install(eng);
  // Headless runs have no clipboard; the share stand-in then only writes its line.
  engine::share::ShareSystem::Install(
      eng, engine::share::ShareSystem::DesktopBridge(
               eng.config().headless ? nullptr : engine::share::SdlClipboard()));
  if (!eng.GetSystem<engine::ads::AdSystem>()) {
    engine::ads::AdSdkOptions ads;
    ads.settingsFile = eng.config().assetsDir + "/Ads/ads-settings.json";
    ads.headless = eng.config().headless;
    if (eng.config().seed != 0) ads.seed = eng.config().seed;
    ads.log = [](const std::string& line) { engine::Debug::LogError(line); };
    engine::ads::AdSystem::Install(eng, std::move(ads));
  }
}

}  // namespace game
