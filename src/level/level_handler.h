#pragma once
// Sits on the root object of every level template: where the level's vehicle is created.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Transform;
}

namespace game {

class LevelHandler : public engine::Behaviour {
  VH_COMPONENT(LevelHandler)
 public:
  engine::Ref<engine::Transform> playerSpawnPoint;
};

}  // namespace game
