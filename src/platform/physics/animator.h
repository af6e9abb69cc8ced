#pragma once
// The Animator component: bool parameters choose states, each state plays a clip on the object
// and its children, transitions cross-fade. A disabled animator does nothing, so the pose stays
// where it is (a struck obstacle stops where it was).
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/physics/animation_clip.h"

namespace engine {

class Transform;

class Animator : public Behaviour {
  VH_COMPONENT(Animator)
 public:
  std::shared_ptr<AnimatorController> controller;

  void Awake() override;
  void Update() override;

  /// Replaces the controller (parameters back to their defaults, the default state from 0).
  void SetController(std::shared_ptr<AnimatorController> c);
  /// Unknown names are ignored (and read as false), as game code expects.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;

  /// Name of the state playing (the target while a transition runs); "" without a controller.
  const std::string& CurrentState() const;
  float StateTime() const { return current_.time; }
  bool InTransition() const { return previous_.state >= 0; }

  /// Advances by `dt` seconds (Update does it with the frame's scaled time).
  void Step(float dt);

 private:
  struct Playback {
    int state = -1;
    float time = 0;
  };
  void Reset();
  void Enter(int state, float blendTime);
  void Advance(Playback& p, float dt, bool fireEvents);
  void FireEvents(const AnimationClip& clip, float from, float to);
  void Apply();
  Transform* Target(const std::string& path);

  std::shared_ptr<AnimatorController> bound_;  // the controller the state below belongs to
  std::vector<std::pair<std::string, bool>> params_;
  Playback current_, previous_;
  float blendElapsed_ = 0, blendTime_ = 0;
};

}  // namespace engine
