#pragma once
// Bound by a level template to one of its own events (a trigger zone, an animation event):
// completes the level or creates an object at a point, then removes itself so it fires once.
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace game {

class OnTrigger_EventInstantiator : public engine::Behaviour {
  VH_COMPONENT(OnTrigger_EventInstantiator)
 public:
  enum class EventType { INSTANTIATE_OBJECT = 0, LEVEL_COMPLETE = 1 };

  EventType type = EventType::INSTANTIATE_OBJECT;
  std::shared_ptr<engine::Template> obj;
  engine::Ref<engine::Transform> init_point;

  void InitEvent();
};

}  // namespace game
