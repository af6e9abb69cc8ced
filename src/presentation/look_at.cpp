/*
 * Turns objects to face a target, in Update for the guide arrow and in LateUpdate for the camera
 * helper, which therefore sees where the target ended up that frame. The arrow hands itself to the
 * level run at start.
 */
#include "presentation/look_at.h"

#include "core/toolbox.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "presentation/level_run_view.h"

namespace game {

void LookAtTarget::Start() {
  if (LevelRunView* run = Toolbox::GameplayScript<LevelRunView>()) {
    run->SetCarArrow(this);
  } else if (engine::GameObject* arrow = arrowObj.get()) {
    // Outside a level run there is nothing to guide the player to.
    arrow->SetActive(false);
  }
}

void LookAtTarget::Update() {
  // Without a target the arrow keeps its last heading.
  if (engine::Transform* t = target.get()) transform()->LookAt(t->position(), engine::Vec3::Up());
}

void LookAtTarget::SetTarget(engine::Transform* _val) {
  target = _val;
}

void LookAtTarget::Status(bool _val) {
  if (engine::GameObject* arrow = arrowObj.get()) arrow->SetActive(_val);
}

void CameraTarget::LateUpdate() {
  engine::Transform* t = m_TargetOffset.get();
  if (!t) {
    // Logged once per component, not on every frame.
    if (!reported_)
      engine::Debug::LogError("CameraTarget on '" + gameObject()->name + "' has no m_TargetOffset");
    reported_ = true;
    return;
  }
  transform()->LookAt(t->position(), engine::Vec3::Up());
}

}  // namespace game
