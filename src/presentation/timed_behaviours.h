#pragma once
// Objects with a life on a timer: load a scene, vanish or spawn after a delay, switch a row of
// objects in a pattern, switch off a while after being switched on, spawn effects after a moment.
// Every clock here is game time, so all of them stand still while the time scale is 0.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace game {

/// After DelayTime seconds, tested once per physics step: load a scene, destroy the object, or
/// spawn a copy again and again.
class CallAfterTime : public engine::Behaviour {
  VH_COMPONENT(CallAfterTime)
 public:
  enum class State { CALLSCENE = 0, DESTROY = 1, INSTANTIATE_OBJ_NonStop = 2, OTHER = 3 };

  float t = 0;                // run-time: game time at which the current delay began
  bool methodCalled = false;  // run-time
  std::shared_ptr<engine::Template> objToInstantiate;
  float DelayTime = 0;
  State state = State::CALLSCENE;
  std::string sceneName;       // empty counts as absent
  std::string storySceneName;  // declared; no action reads it

  void Start() override;
  void FixedUpdate() override;
  void Work();
  void CallScene();
  void InstantiateObjRecursively();
};

/// Destroys its object `time` seconds of game time after it started.
class DestroyAfterTime : public engine::Behaviour {
  VH_COMPONENT(DestroyAfterTime)
 public:
  float time = 2;

  void Start() override;
  engine::Routine DoAction();
};

/// Every timeToNextStep seconds, one step of a switching pattern over `objects`.
class TimelyEnableObjects : public engine::Behaviour {
  VH_COMPONENT(TimelyEnableObjects)
 public:
  enum class State { ONETIME = 0, PINGPONG = 1, LOOP_ON_OFF = 2, LOOP_CHANGECOLOR = 3 };

  State state = State::ONETIME;
  std::vector<engine::Ref<engine::GameObject>> objects;
  float timeToNextStep = 0;
  std::vector<engine::Color> myColors;
  int colorCur = 0;       // run-time
  int cursor = 0;         // run-time
  float time = 0;         // run-time: seconds left until the next step
  int pingpongCount = 1;  // run-time

  void Start() override;
  void Update() override;
  /// One step of the pattern.
  void Step();

 private:
  void Wrap();
  engine::GameObject& ObjectAt(int i) const;
};

/// Switches its object off disableTime seconds after each time it is switched on.
class TimelyDisableRender : public engine::Behaviour {
  VH_COMPONENT(TimelyDisableRender)
 public:
  float time = 0;  // run-time: seconds since the object was last switched on
  float disableTime = 1;

  void OnEnable() override;
  void Update() override;
};

/// One effect to create: a template, at the carrier's position or at the world origin.
struct Effect {
  std::shared_ptr<engine::Template> effectObj;
  bool initAtParentPos = true;
};

/// `time` seconds after it started, creates every effect of its list.
class OnEnableEffectInstantiator : public engine::Behaviour {
  VH_COMPONENT(OnEnableEffectInstantiator)
 public:
  std::vector<Effect> effect;
  float time = 1;

  void Start() override;
  engine::Routine InitEffect();
};

}  // namespace game
