#pragma once
// A short burst of coins flying from the middle of the screen to the coin counter's corner, one
// after another; the effect removes itself when the last coin has arrived. It runs on unscaled
// time, so it also plays over a frozen game.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
}

namespace game {

class CoinsEffect : public engine::Behaviour {
  VH_COMPONENT(CoinsEffect)
 public:
  std::vector<engine::Ref<engine::GameObject>> coins;
  /// Where the coins go (an empty object over the coin counter).
  engine::Ref<engine::GameObject> target;
  /// Seconds from the first coin's start to the last coin's arrival.
  float duration = 1.2f;

  void Start() override;
  void Update() override;

  float Elapsed() const { return elapsed_; }

 private:
  struct Flight {
    engine::Vec2 from, delta;
  };
  std::vector<Flight> flights_;
  float elapsed_ = 0;
};

}  // namespace game
