// One line per subsystem: its Register...Types() fills the registry that data files, dumps and
// bindings read. Add yours here (and link its library in src/app/CMakeLists.txt).
#include "app/app_main.h"
#include "platform/engine/engine_types.h"
#include "platform/ui/ui_registration.h"

namespace game {

void RegisterAllTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterUiTypes();
}

}  // namespace game
