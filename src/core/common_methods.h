#pragma once
// Small operations that screens and scenes bind to their buttons and animation events, and a
// delayed start event.
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace engine {
class AudioClip;
}

namespace game {

class CommonMethods : public engine::Behaviour {
  VH_COMPONENT(CommonMethods)
 public:
  int startDelay = 1;
  engine::Event onStart;

  void Start() override;
  engine::Routine CR_Start();

  void PlaySound(std::shared_ptr<engine::AudioClip> _clip);
  void LoadSceneWithoutLoading(int _index);
  void LoadSceneWithLoading(int _index);
  void DestroyAfterDelay(float _time);
  /// Switches the animator on. Any behaviour will do, so this folder need not know the animator.
  void EnableAnimator(engine::Behaviour* _anim);
};

}  // namespace game
