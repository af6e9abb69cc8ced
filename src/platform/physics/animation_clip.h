#pragma once
// What an animator plays: clips of keyframed local position, rotation and scale of an object and
// its children, states that play them, bool parameters and the transitions they choose. Plain
// records, so a controller is a data asset ("asset": "AnimatorController").
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/resources.h"

namespace engine {

/// One key of a track: the local values at `time` seconds (channels the track does not
/// animate are ignored).
struct TransformKey {
  float time = 0;
  Vec3 position{};
  Quat rotation = Quat::Identity();
  Vec3 scale{1, 1, 1};
};

/// The keys of one object: "" is the animator's own object, else a child path ("Arm/Tip").
struct AnimationTrack {
  std::string path;
  bool position = false;
  bool rotation = false;
  bool scale = false;
  std::vector<TransformKey> keys;  ///< by rising time
};

/// Calls `function` on the animator's object (every component that has it) when the clip
/// passes `time`: with `stringParameter` if it is not empty, else with `floatParameter` if
/// `useFloat`, else with no argument.
struct AnimationEvent {
  float time = 0;
  std::string function;
  std::string stringParameter;
  float floatParameter = 0;
  bool useFloat = false;
};

struct AnimationClip {
  std::string name;
  float length = 1;  ///< seconds
  bool loop = true;  ///< false: plays once and holds its last pose
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
};

struct AnimatorParameter {
  std::string name;
  bool defaultValue = false;
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

/// From state `from` ("" for any state) to `to` once every condition holds.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float blendTime = 0.25f;  ///< seconds of cross-fade
};

struct AnimatorStateDef {
  std::string name;
  AnimationClip clip;
  float speed = 1;
};

class AnimatorController : public DataAsset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorStateDef> states;
  std::string defaultState;  ///< "" : the first state
  std::vector<AnimatorTransition> transitions;

  /// Index of the state named `name`, or -1.
  int FindState(const std::string& name) const;
};

/// A track's local pose at `time` (clamped to its keys).
struct SampledPose {
  Vec3 position{};
  Quat rotation = Quat::Identity();
  Vec3 scale{1, 1, 1};
};
SampledPose SampleTrack(const AnimationTrack& track, float time);

}  // namespace engine
