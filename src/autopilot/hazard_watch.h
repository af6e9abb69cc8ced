#pragma once
// The autopilot's rule for what moves: plan around the still obstacles only, then wait before
// each stretch of the path where something moving could be. The stretches are found once per
// plan (where the car's footprint meets a moving obstacle's sweep over its clip, or a barrier's
// closed arm); before entering one the car stands at its edge until a crossing started now,
// at the speed it will drive, finds that stretch clear at every moment on the way through, as
// predicted from the clip or the barrier's timer. Once in, it drives on.
#include <vector>

#include "autopilot/level_picture.h"
#include "autopilot/planner/path_follower.h"

namespace game::autopilot {

class HazardWatch {
 public:
  HazardWatch() = default;
  HazardWatch(const LevelPicture& level, const PathFollower& follower);

  /// Tells `follower` where to stand, or lifts it, for the car at its present progress.
  void Guide(PathFollower& follower, double speed) const;

  /// The stretches, for tests and the log.
  struct Stretch {
    double in = 0, out = 0;  ///< arc lengths along the path
    int moving = -1;         ///< index into the level's moving hazards, or
    int barrier = -1;        ///< into its barriers
  };
  const std::vector<Stretch>& Stretches() const { return stretches_; }

 private:
  bool ClearToCross(const Stretch& s, const PathFollower& f, double speed) const;

  const LevelPicture* level_ = nullptr;
  std::vector<Stretch> stretches_;
};

/// The crossing speed the wait rule counts on, m/s.
inline constexpr double kCrossingSpeed = 3.2;

}  // namespace game::autopilot
