/*
 * Moves and turns objects through independent components: drifting, spinning, facing the camera
 * and trailing a target. Two of them look up the level run through Toolbox, so it must be in place
 * before they start or are enabled.
 */
#include "presentation/motion_effects.h"

#include "core/require.h"
#include "core/toolbox.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "presentation/level_run_view.h"

namespace game {

engine::Vec3 MoveInDir::Direction() const {
  engine::Vec3 d;
  switch (state) {
    case State::pos_X:
      d = {1, 0, 0};
      break;
    case State::neg_X:
      d = {-1, 0, 0};
      break;
    case State::pos_Y:
      d = {0, 1, 0};
      break;
    case State::neg_Y:
      d = {0, -1, 0};
      break;
    case State::pos_Z:
      d = {0, 0, 1};
      break;
    case State::neg_Z:
      d = {0, 0, -1};
      break;
  }
  // An own axis is turned by the object's rotation, so the drift follows the object as it turns.
  return global ? d : transform()->rotation() * d;
}

void MoveInDir::Update() {
  transform()->SetPosition(transform()->position() +
                           Direction() * (engine::Time::deltaTime() * speed));
}

void RotateAlways::FixedUpdate() {
  // The turns are applied one after another about the object's own axes, so the second works on
  // axes the first has already moved.
  if (xRotation) transform()->Rotate(engine::Vec3::Right(), speed, engine::Space::Self);
  if (yRotation) transform()->Rotate(engine::Vec3::Up(), speed, engine::Space::Self);
  if (zRotation) transform()->Rotate(engine::Vec3::Forward(), speed, engine::Space::Self);
}

void LookTowardCam::Start() {
  auto& run = Require(Toolbox::GameplayScript<LevelRunView>(), "Toolbox.gameplayScript");
  cam = Require(run.CameraListener(), "GameplayScript.camListner").transform();
}

void LookTowardCam::Update() {
  if (engine::Transform* c = cam.get()) transform()->LookAt(c->position(), engine::Vec3::Up());
}

void FollowTarget::OnEnable() {
  if (setTargetAsMainPlayer) {
    // The player's vehicle must already be spawned when this is enabled, and it replaces any
    // target set before.
    auto& run = Require(Toolbox::GameplayScript<LevelRunView>(), "Toolbox.gameplayScript");
    target = Require(run.PlayerObject(), "GameplayScript.playerObject").transform();
  }
  engine::Transform* t = target.get();
  if (!t) return;
  targetPos = t->position() + offset;
  // Jumps straight to the target, so trailing does not begin with a long glide from the old place.
  transform()->SetPosition(targetPos);
}

void FollowTarget::Update() {
  engine::Transform* t = target.get();
  if (!t) return;
  targetPos = t->position() + offset;
  // Covers a share of the remaining gap: speed 0.5 with a 0.02 s frame closes 1% of it.
  transform()->SetPosition(engine::Lerp(transform()->position(), targetPos,
                                        engine::Clamp01(speed * engine::Time::deltaTime())));
}

void FollowTarget::SetTarget(engine::Transform* obj) {
  target = obj;
}

}  // namespace game
