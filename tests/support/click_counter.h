#pragma once
// A component whose registered method "Count" counts its calls: button fixtures bind their
// onClick to it, so a test sees that a click went all the way through.
#include "platform/engine/component.h"
#include "platform/engine/registry.h"

namespace vhtest {

class ClickCounter : public engine::Behaviour {
  VH_COMPONENT(ClickCounter)
 public:
  int count = 0;
  void Count() { ++count; }

  static void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Registry::Get().Component<ClickCounter>().Method("Count", &ClickCounter::Count);
  }
};

}  // namespace vhtest
