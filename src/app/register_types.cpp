// One line per subsystem: its Register...Types() fills the registry that data files, dumps and
// bindings read. Add yours here (and link its library in src/app/CMakeLists.txt).
#include "ads/register_ads_types.h"
#include "app/app_main.h"
#include "autopilot/autopilot_driver.h"
#include "core/register_core_types.h"
#include "hud/register_hud_types.h"
#include "level/register_level_types.h"
#include "menus/register_menus_types.h"
#include "menus/register_online_types.h"
#include "platform/audio/audio_engine_system.h"
#include "platform/engine/engine_types.h"
#include "platform/physics/physics_registry.h"
#include "platform/render/scene/render_scene_types.h"
#include "platform/ui/ui_registration.h"
#include "platform/vehicle/vehicle_registry.h"
#include "presentation/register_presentation_types.h"
#include "progress/db.h"
#include "replay/replay_button.h"

namespace game {

void RegisterAllTypes() {
  engine::RegisterEngineTypes();
  engine::audio::RegisterAudioTypes();
  engine::RegisterUiTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterVehicleTypes();
  engine::RegisterRenderSceneTypes();
  // The game's types come after the platform's, whose types they may derive from.
  RegisterProgressTypes();
  RegisterCoreTypes();
  RegisterLevelTypes();
  RegisterPresentationTypes();
  RegisterHudTypes();
  RegisterMenusTypes();
  RegisterOnlineTypes();
  RegisterAdsTypes();
  RegisterReplayTypes();
  autopilot::RegisterAutopilotTypes();
}

}  // namespace game
