/*
 * Plays a controller's clips on an object and its children, choosing states by bool parameters. A
 * step first takes at most one transition, then advances the playing clip and any clip fading out,
 * fires the events passed and writes the blended pose to the transforms. State indices are valid
 * only for bound_, so a changed controller forces a Reset before anything else is read.
 */
#include "platform/physics/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/engine/time.h"

namespace engine {

void Animator::Awake() {
  if (controller) Reset();
}

void Animator::Update() {
  Step(Time::deltaTime());
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
  controller = std::move(c);
  Reset();
}

void Animator::Reset() {
  // Parameters set before a controller came keep their values; the rest take the defaults.
  std::vector<std::pair<std::string, bool>> kept = params_;
  bound_ = controller;
  params_.clear();
  previous_ = {};
  current_ = {};
  if (!bound_) return;
  for (const AnimatorParameter& p : bound_->parameters)
    params_.emplace_back(p.name, p.defaultValue);
  for (auto& [name, value] : kept) SetBool(name, value);
  // An unknown default state gives -1; current_ then stays empty and Step does nothing.
  int start = bound_->defaultState.empty() ? 0 : bound_->FindState(bound_->defaultState);
  if (start >= 0 && start < static_cast<int>(bound_->states.size())) Enter(start, 0);
}

void Animator::SetBool(const std::string& name, bool value) {
  for (auto& [n, v] : params_) {
    if (n == name) {
      v = value;
      return;
    }
  }
  params_.emplace_back(name, value);
}

bool Animator::GetBool(const std::string& name) const {
  for (const auto& [n, v] : params_) {
    if (n == name) return v;
  }
  return false;
}

const std::string& Animator::CurrentState() const {
  static const std::string none;
  if (!bound_ || current_.state < 0) return none;
  return bound_->states[current_.state].name;
}

// Entering during a cross-fade makes the current clip the one that fades out and drops the older
// one.
void Animator::Enter(int state, float blendTime) {
  if (blendTime > 0 && current_.state >= 0) {
    previous_ = current_;
    blendElapsed_ = 0;
    blendTime_ = blendTime;
  } else {
    previous_ = {};
  }
  current_ = {state, 0};
  // Events at the clip's very start fire on entry.
  FireEvents(bound_->states[state].clip, -std::numeric_limits<float>::infinity(), 0);
}

// The range excludes `from` and includes `to`, so consecutive steps fire a boundary event once: an
// event at 0.5 fires in the step 0.4 to 0.5, not in 0.5 to 0.6. Entry and wrap pass minus infinity
// so that events at 0 count.
void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
  for (const AnimationEvent& e : clip.events) {
    if (!(e.time > from && e.time <= to) || e.function.empty()) continue;
    if (!e.stringParameter.empty()) {
      gameObject()->SendMessage(e.function, MethodArg(e.stringParameter));
    } else if (e.useFloat) {
      gameObject()->SendMessage(e.function, MethodArg(e.floatParameter));
    } else {
      gameObject()->SendMessage(e.function);
    }
  }
}

void Animator::Advance(Playback& p, float dt, bool fireEvents) {
  const AnimatorStateDef& st = bound_->states[p.state];
  const AnimationClip& clip = st.clip;
  float from = p.time;
  float t = from + dt * st.speed;
  if (clip.loop && clip.length > 0) {
    // A wrap fires the tail, then the head: with length 1, going from 0.9 by 0.3 fires events in
    // (0.9, 1], then those up to 0.2.
    if (t > clip.length) {
      if (fireEvents) FireEvents(clip, from, clip.length);
      t = std::fmod(t, clip.length);
      if (fireEvents) FireEvents(clip, -std::numeric_limits<float>::infinity(), t);
    } else if (fireEvents) {
      FireEvents(clip, from, t);
    }
  } else {
    // A clip that does not loop stops at its length and holds that pose.
    t = std::min(t, std::max(0.0f, clip.length));
    if (fireEvents && t > from) FireEvents(clip, from, t);
  }
  p.time = t;
}

Transform* Animator::Target(const std::string& path) {
  return path.empty() ? transform() : transform()->Find(path);
}

void Animator::Apply() {
  const AnimationClip& clip = bound_->states[current_.state].clip;
  const AnimationClip* before =
      previous_.state >= 0 ? &bound_->states[previous_.state].clip : nullptr;
  // Weight of the new clip: 0.05 s into a 0.25 s blend gives 0.2. It matters only for channels
  // that both clips animate; others take the new value at once.
  float w = blendTime_ > 0 ? Clamp01(blendElapsed_ / blendTime_) : 1.0f;
  for (const AnimationTrack& track : clip.tracks) {
    Transform* t = Target(track.path);
    if (!t) continue;
    SampledPose now = SampleTrack(track, current_.time);
    const AnimationTrack* old = nullptr;
    if (before) {
      for (const AnimationTrack& o : before->tracks) {
        if (o.path == track.path) old = &o;
      }
    }
    SampledPose then = old ? SampleTrack(*old, previous_.time) : now;
    if (track.position) {
      t->localPosition =
          old && old->position ? engine::Lerp(then.position, now.position, w) : now.position;
    }
    if (track.rotation) {
      t->localRotation =
          old && old->rotation ? Quat::Slerp(then.rotation, now.rotation, w) : now.rotation;
    }
    if (track.scale) {
      t->localScale = old && old->scale ? engine::Lerp(then.scale, now.scale, w) : now.scale;
    }
  }
}

void Animator::Step(float dt) {
  if (controller != bound_) Reset();
  if (!bound_ || current_.state < 0) return;
  const std::string& name = bound_->states[current_.state].name;
  for (const AnimatorTransition& tr : bound_->transitions) {
    // An empty `from` matches any state. Skipping the state already playing keeps such a
    // transition from restarting it on each step.
    if ((!tr.from.empty() && tr.from != name) || tr.to == name) continue;
    bool holds =
        std::all_of(tr.conditions.begin(), tr.conditions.end(),
                    [&](const AnimatorCondition& c) { return GetBool(c.parameter) == c.value; });
    int to = holds ? bound_->FindState(tr.to) : -1;
    // A transition whose target does not exist is passed over, so a later one can still be taken;
    // otherwise the first that holds wins.
    if (to < 0) continue;
    Enter(to, tr.blendTime);
    break;
  }
  Advance(current_, dt, true);
  if (previous_.state >= 0) {
    // The outgoing clip keeps moving while it fades, but its events stay silent.
    Advance(previous_, dt, false);
    blendElapsed_ += dt;
  }
  Apply();
  // Cleared only after Apply, so the last blended step is written at full weight.
  if (previous_.state >= 0 && blendElapsed_ >= blendTime_) previous_ = {};
}

}  // namespace engine
