// One line per subsystem: its Register...Types() fills the registry that data files, dumps and
// bindings read. Add yours here (and link its library in src/app/CMakeLists.txt).
#include "ads/register_ads_types.h"
#include "app/app_main.h"
#include "platform/engine/engine_types.h"

namespace game {

void RegisterAllTypes() {
  engine::RegisterEngineTypes();
  game::RegisterAdsTypes();
}

}  // namespace game
