/*
 * Looks up controller states by name and samples a keyframed track at a given time, blending the
 * two keys around it.
 */
#include "platform/physics/animation_clip.h"

#include <algorithm>

namespace engine {

int AnimatorController::FindState(const std::string& name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

SampledPose SampleTrack(const AnimationTrack& track, float time) {
  SampledPose out;
  const auto& keys = track.keys;
  if (keys.empty()) return out;
  auto pose = [](const TransformKey& k) { return SampledPose{k.position, k.rotation, k.scale}; };
  if (time <= keys.front().time) return pose(keys.front());
  if (time >= keys.back().time) return pose(keys.back());
  // The clamps above leave a time strictly inside the keys, so both neighbours exist. With keys at
  // 1 s and 3 s, time 1.5 gives a span of 2 and u = 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const TransformKey& k) { return t < k.time; });
  const TransformKey& b = *next;
  const TransformKey& a = *(next - 1);
  float span = b.time - a.time;
  float u = span > 0 ? (time - a.time) / span : 1.0f;
  out.position = engine::Lerp(a.position, b.position, u);
  out.rotation = Quat::Slerp(a.rotation, b.rotation, u);
  out.scale = engine::Lerp(a.scale, b.scale, u);
  return out;
}

}  // namespace engine
