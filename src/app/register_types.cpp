// One line per subsystem: its Register...Types() fills the registry that data files, dumps and
// bindings read. Add yours here (and link its library in src/app/CMakeLists.txt).
#include "app/app_main.h"
#include "core/register_core_types.h"
#include "menus/register_menus_types.h"
#include "platform/audio/audio_engine_system.h"
#include "platform/engine/engine_types.h"
#include "platform/physics/physics_registry.h"
#include "platform/ui/ui_registration.h"
#include "platform/vehicle/vehicle_registry.h"
#include "progress/db.h"

namespace game {

void RegisterAllTypes() {
  engine::RegisterEngineTypes();
  engine::audio::RegisterAudioTypes();
  engine::RegisterUiTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterVehicleTypes();
  RegisterProgressTypes();
  RegisterCoreTypes();
  RegisterMenusTypes();
}

}  // namespace game
