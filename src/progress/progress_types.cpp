#include "platform/engine/registry.h"
#include "progress/db.h"
#include "progress/prefs_field_codec.h"

namespace game {

void RegisterProgressTypes() {
  engine::Registry::Get()
      .Component<DB>()
      .Field("prefs", &DB::prefs)
      .Method("Save_Binary_Prefs", &DB::Save_Binary_Prefs)
      .Method("Load_Binary_Prefs", &DB::Load_Binary_Prefs);
}

}  // namespace game
