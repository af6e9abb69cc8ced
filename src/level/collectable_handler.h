#pragma once
// A pickup with a 2D trigger in the ground plane. A coin touched by the player's "Player" or
// "PlayerWing" collider pays one coin, flies off up and to the left while it shrinks, and is
// gone a second later; the other kinds vanish at once. Optionally it first drifts to a random
// point near where it starts.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace game {

class CollectableHandler : public engine::Behaviour {
  VH_COMPONENT(CollectableHandler)
 public:
  enum class Type { COIN = 0, FLARE = 1, SHIELD = 2, BOOST = 3, REPAIR = 4 };

 private:
  friend struct LevelTypesRegistration;
  bool startAnim = false;

 public:
  Type type = Type::COIN;
  bool moveToRandomPoint = false;

 private:
  engine::Vec3 randomPoint{};

 public:
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  bool StartAnim() const { return startAnim; }
  engine::Vec3 RandomPoint() const { return randomPoint; }

 private:
  void CollectAnimation();
  void Drift();
};

}  // namespace game
