/*
 * Runs actions after a delay or at a steady interval: loading a scene, destroying or creating
 * objects, toggling or colouring a list of them, and hiding the object itself. CallAfterTime
 * compares the game clock with a start time in FixedUpdate, two components count frame time in
 * Update, and the rest wait in a coroutine begun in Start. Missing references raise an exception
 * at the moment they are needed, not at start.
 */
#include "presentation/timed_behaviours.h"

#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/render/scene/sprite_renderer.h"

namespace game {

// CallAfterTime -------------------------------------------------------------------------------

void CallAfterTime::Start() {
  t = engine::Time::time();
}

void CallAfterTime::FixedUpdate() {
  if (methodCalled || engine::Time::time() < t + DelayTime) return;
  // Set before Work, because the repeating case clears it again to arm the next round. Set
  // afterwards, it would stop the repetition after one object.
  methodCalled = true;
  Work();
}

void CallAfterTime::Work() {
  switch (state) {
    case State::CALLSCENE:
      CallScene();
      break;
    case State::DESTROY:
      engine::Destroy(gameObject());
      break;
    case State::INSTANTIATE_OBJ_NonStop:
      InstantiateObjRecursively();
      break;
    case State::OTHER:
      engine::Debug::LogError("None of the cases ran in CallAfterTime Script");
      break;
  }
}

void CallAfterTime::CallScene() {
  if (sceneName.empty()) {
    engine::Debug::LogError("Please Enter the Scene Name to be loaded In SCENENAME string");
    return;
  }
  // Straight through the engine's loader: no progress save and no loading screen.
  engine::Engine::Current().scenes().LoadSceneAsync(sceneName);
}

void CallAfterTime::InstantiateObjRecursively() {
  if (!objToInstantiate) throw std::runtime_error("CallAfterTime.objToInstantiate is missing");
  engine::Instantiate(objToInstantiate, transform()->position(), engine::Quat::Identity());
  // The next wait counts from now, not from when this one was due.
  t = engine::Time::time();
  methodCalled = false;
}

// DestroyAfterTime ----------------------------------------------------------------------------

void DestroyAfterTime::Start() {
  StartCoroutine(DoAction());
}

engine::Routine DestroyAfterTime::DoAction() {
  co_await engine::WaitForSeconds(time);
  engine::Destroy(gameObject());
}

// TimelyEnableObjects -------------------------------------------------------------------------

namespace {
void Toggle(engine::GameObject& go) {
  go.SetActive(!go.activeSelf());
}
}  // namespace

void TimelyEnableObjects::Start() {
  time = timeToNextStep;
}

void TimelyEnableObjects::Update() {
  time -= engine::Time::deltaTime();
  if (time > 0) return;
  // The next wait starts now whatever happens in the step; an overshoot is dropped.
  time = timeToNextStep;
  Step();
}

engine::GameObject& TimelyEnableObjects::ObjectAt(int i) const {
  // at() throws for an index outside the list, which also covers an empty list in the states that
  // do not test for it.
  engine::GameObject* go = objects.at(static_cast<size_t>(i)).get();
  if (!go)
    throw std::runtime_error("TimelyEnableObjects.objects[" + std::to_string(i) + "] is missing");
  return *go;
}

void TimelyEnableObjects::Wrap() {
  // The colour moves on once per full pass. With three objects and two colours, the first pass
  // uses colour 0, the second colour 1 and the third colour 0 again.
  if (cursor < static_cast<int>(objects.size())) return;
  cursor = 0;
  ++colorCur;
  if (colorCur >= static_cast<int>(myColors.size())) colorCur = 0;
}

void TimelyEnableObjects::Step() {
  const int n = static_cast<int>(objects.size());
  switch (state) {
    case State::ONETIME:
      // Past the last object the cursor stays at n, so nothing more happens.
      if (cursor < n) {
        Toggle(ObjectAt(cursor));
        ++cursor;
      }
      break;
    case State::PINGPONG: {
      if (cursor >= n) cursor = 0;
      engine::GameObject& go = ObjectAt(cursor);
      Toggle(go);
      // The cursor moves on every second step, starting with the first. Three objects are toggled
      // in the order 0, 1, 1, 2, 2, 0, 0, so after the opening step each is switched and switched
      // back before the next.
      if (pingpongCount % 2 == 0) ++cursor;
      ++pingpongCount;
      break;
    }
    case State::LOOP_ON_OFF: {
      Wrap();
      engine::GameObject& go = ObjectAt(cursor);
      if (auto* sprite = go.GetComponent<engine::SpriteRenderer>())
        sprite->color = myColors.at(static_cast<size_t>(colorCur));
      Toggle(go);
      ++cursor;
      break;
    }
    case State::LOOP_CHANGECOLOR: {
      Wrap();
      engine::GameObject& go = ObjectAt(cursor);
      auto* sprite = go.GetComponent<engine::SpriteRenderer>();
      if (!sprite) throw std::runtime_error("'" + go.name + "' has no SpriteRenderer");
      sprite->color = myColors.at(static_cast<size_t>(colorCur));
      go.SetActive(true);
      ++cursor;
      break;
    }
  }
}

// TimelyDisableRender -------------------------------------------------------------------------

void TimelyDisableRender::OnEnable() {
  // Cleared on each enabling, so an object shown again gets its full time.
  time = 0;
}

void TimelyDisableRender::Update() {
  time += engine::Time::deltaTime();
  if (time >= disableTime) gameObject()->SetActive(false);
}

// OnEnableEffectInstantiator ------------------------------------------------------------------

void OnEnableEffectInstantiator::Start() {
  StartCoroutine(InitEffect());
}

engine::Routine OnEnableEffectInstantiator::InitEffect() {
  co_await engine::WaitForSeconds(time);
  for (const Effect& e : effect) {
    // Thrown in mid-list, so effects before the missing one have already been created.
    if (!e.effectObj) throw std::runtime_error("Effect.effectObj is missing");
    engine::Vec3 at = e.initAtParentPos ? transform()->position() : engine::Vec3::Zero();
    engine::Instantiate(e.effectObj, at, engine::Quat::Identity());
  }
}

}  // namespace game
