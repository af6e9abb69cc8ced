/*
 * Describes Transform to the registry by chaining its three local fields onto one Component
 * registration, each name paired with a member pointer.
 */
#include "platform/engine/engine_types.h"

#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"

namespace engine {

void RegisterEngineTypes() {
  Registry::Get()
      .Component<Transform>()
      .Field("localPosition", &Transform::localPosition)
      .Field("localRotation", &Transform::localRotation)
      .Field("localScale", &Transform::localScale);
}

}  // namespace engine
