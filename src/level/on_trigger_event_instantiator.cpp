/*
 * Runs the one action chosen by type when InitEvent is called: completing the level through the
 * run script, or creating obj at init_point. It then destroys its own object.
 */
#include "level/on_trigger_event_instantiator.h"

#include "core/require.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"

namespace game {

void OnTrigger_EventInstantiator::InitEvent() {
  if (type == EventType::LEVEL_COMPLETE) {
    Require(Toolbox::GameplayScript(), "Toolbox.gameplayScript").LevelCompleteHandling();
  } else if (type == EventType::INSTANTIATE_OBJECT) {
    // Without both the event stays armed: the object is not destroyed.
    engine::Transform* at = init_point.get();
    if (!obj || !at) {
      engine::Debug::LogError("OnTrigger_EventInstantiator on '" + gameObject()->name + "': no " +
                              (obj ? "init_point" : "obj") + " to create the object");
      return;
    }
    // No parent is passed; the new object takes only position and rotation from init_point.
    engine::Instantiate(obj, at->position(), at->rotation());
  }
  engine::Destroy(gameObject());
}

}  // namespace game
