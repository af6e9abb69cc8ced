/*
 * Turns the vehicle's physics contacts into run outcomes. Entering a finish trigger goes straight
 * to the run's completion handling, while hitting an obstacle goes through its failure handling
 * and then changes the struck object as well. Both paths use the GameplayScript that Toolbox
 * holds, which Require demands.
 */
#include "level/vehicle_trigger_handler.h"

#include "core/require.h"
#include "core/toolbox.h"
#include "level/fail_reason.h"
#include "level/gameplay_script.h"
#include "level/on_hit_effect.h"
#include "platform/engine/game_object.h"
#include "platform/physics/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

namespace game {

void VehicleTriggerHandler::OnTriggerEnter(engine::Collider* other) {
  if (other && other->CompareTag("finish"))
    Require(Toolbox::GameplayScript(), "Toolbox.gameplayScript").LevelCompleteHandling();
}

void VehicleTriggerHandler::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.collider || !collision.collider->CompareTag("Obstacle")) return;
  engine::GameObject* struck = collision.collider->gameObject();
  // Also after the run has ended: only the outcome is then without effect.
  GameplayScript& run = Require(Toolbox::GameplayScript(), "Toolbox.gameplayScript");
  // The reason comes from the struck object's name and is noted first, so it is already recorded
  // when the failure is handled.
  run.NoteFailReason(HitReason(struck->name));
  run.LevelFailHandling();
  if (auto* effect = struck->GetComponent<OnHitEffect>()) effect->isHit = true;
  // A moving obstacle stops where it is.
  if (auto* animator = struck->GetComponentInParent<engine::Animator>())
    animator->set_enabled(false);
}

}  // namespace game
