#pragma once
// What the autopilot sees of a level run: the car's shape from its tuning and colliders, where
// it starts, the finish, the obstacles that stand still, and the hazards that move (obstacles
// carried by an animator, predicted along their clips) or open and close (the timed barriers).
// Coins and triggers are no obstacles; scenery that merely blocks the way is.
#include <string>
#include <vector>

#include "autopilot/planner/hybrid_astar.h"
#include "platform/engine/object.h"
#include "platform/physics/animation_clip.h"

namespace engine {
class Animator;
class Engine;
class GameObject;
class Transform;
class VehicleController;
}  // namespace engine

namespace game {
class Parking;
}

namespace game::autopilot {

/// An obstacle moved by an animator's looping clip of positions.
struct MovingHazard {
  std::string name;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> body;   ///< the object carrying the collider
  engine::Ref<engine::Transform> moved;  ///< the object the clip moves (body or a parent)
  engine::AnimationTrack track;
  float clipLength = 1;
  OrientedBox box;  ///< the collider's footprint; its centre is `moved`'s position + offset
  double offsetX = 0, offsetZ = 0;

  /// Its footprint `seconds` from now (where it is now when its animator has stopped).
  OrientedBox At(double seconds) const;
  /// Every place it passes through in one cycle of its clip.
  std::vector<OrientedBox> Sweep(double every) const;
};

/// A timed barrier's arm: blocks its gate while closed (and while it swings).
struct BarrierHazard {
  engine::Ref<game::Parking> parking;
  OrientedBox closedArm;
  /// True when the arm is down, or moving, `seconds` from now.
  bool BlockedIn(double seconds) const;
};

struct LevelPicture {
  CarShape car;
  Pose start;
  Goal goal;
  std::vector<OrientedBox> obstacles;
  double minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  std::vector<MovingHazard> moving;
  std::vector<BarrierHazard> barriers;
  std::string error;  ///< why the level could not be read (no car, no finish)
};

/// The level of the running game scene for `car`, to be driven from `start` (where the car
/// stands now when null). The car's own colliders are not obstacles.
LevelPicture ReadLevel(engine::Engine& engine, engine::VehicleController& car,
                       const Pose* start = nullptr);

/// The car's pose as the planner has it.
Pose PoseOf(const engine::Transform& t);

}  // namespace game::autopilot
