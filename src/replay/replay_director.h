#pragma once
// Records every level run as an input track and plays tracks back. It sits on an object of its
// own that lives for the app run. While recording it only reads: at each fixed step, before the
// physics step, what the level's vehicle is about to drive with. While replaying it puts each
// recorded step's controls in force at the same point, so the car goes through the same poses.
// A replayed run is a demonstration: no coins, analytics, ads or end screen of its own, and the
// progress record is put back as it was when it ends.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "progress/prefs.h"
#include "replay/input_track.h"

namespace engine {
class Engine;
class VehicleController;
}  // namespace engine

namespace game {

class GameplayScript;

struct CarPose {
  engine::Vec3 position;
  engine::Quat rotation;
};

/// How a recorded run ended.
enum class RunOutcome { None, Completed, Failed };

struct Attempt {
  InputTrack track;
  RunOutcome outcome = RunOutcome::None;
};

class ReplayDirector : public engine::Behaviour {
  VH_COMPONENT(ReplayDirector)
 public:
  /// What happens when a replay has played its last step.
  enum class After {
    Quit,            ///< one summary line, then the game quits (a headless --replay)
    ReturnToScreen,  ///< the end screen of the recorded attempt opens again
  };

  /// Every finished attempt is also written to this file when set (--record).
  std::string recordPath;
  /// Written into recorded tracks.
  std::string gameVersion;

  void FixedUpdate() override;
  void Update() override;
  void OnApplicationQuit() override;

  /// Plays `track` in the next level run that starts (the caller loads its level). False with
  /// an error line when a replay is already playing.
  bool QueueReplay(InputTrack track, RunOutcome returnTo, After after);
  /// Replays the last attempt at the current level and comes back to its end screen: loads the
  /// level's game scene. False (with a line) when there is none.
  bool ReplayLastAttempt();
  bool Replaying() const { return replay_.has_value(); }

  /// The last finished attempt of `level` in `mode` in this app run, or null.
  const Attempt* LastAttempt(int mode, int level) const;
  /// The steps recorded so far in the run going on (empty between runs).
  const InputTrack& CurrentTrack() const { return recording_.track; }

  /// The car's pose before each step of the last replay, and after its last step.
  const std::vector<CarPose>& ReplayPoses() const { return poses_; }

  /// The live director of the running engine, or null.
  static ReplayDirector* Find();

 private:
  struct Replay {
    InputTrack track;
    RunOutcome returnTo = RunOutcome::None;
    After after = After::Quit;
    std::size_t next = 0;       ///< the step to apply at the next fixed step
    std::size_t nextEvent = 0;  ///< the first action not yet applied
    bool started = false;       ///< its run has begun
    bool finished = false;
    float endTimer = 0;  ///< seconds since it finished
    float cameraTimer = 0;
    Prefs saved;  ///< the record as it was when the replay was queued
  };

  void FollowRun();
  void BeginRun(GameplayScript* run);
  void FinishAttempt(RunOutcome outcome);
  void RecordStep(engine::VehicleController& car);
  void ReplayStep(engine::VehicleController& car);
  void ApplyAction(engine::VehicleController& car, const TrackEvent& event);
  void EndReplay();
  void OnAction(engine::DrivingAction action, float value);

  engine::Ref<GameplayScript> run_;
  engine::Ref<engine::VehicleController> car_;
  Attempt recording_;
  bool attemptOpen_ = false;
  bool attemptShown_ = false;  ///< the open attempt is a demonstration: kept on file only
  std::optional<Replay> replay_;
  std::map<std::pair<int, int>, Attempt> lastAttempts_;
  std::vector<CarPose> poses_;
};

/// Puts a director on an object of its own that survives scene loads; it records from the next
/// level run on.
ReplayDirector& InstallReplayDirector(engine::Engine& engine, std::string recordPath,
                                      std::string gameVersion);

}  // namespace game
