// One line per subsystem: its Register...Types() fills the registry that data files, dumps and
// bindings read. Add yours here (and link its library in src/app/CMakeLists.txt).
#include "app/app_main.h"
#include "platform/engine/engine_types.h"
#include "platform/physics/physics_registry.h"
#include "platform/vehicle/vehicle_registry.h"

namespace game {

void RegisterAllTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterVehicleTypes();
}

}  // namespace game
