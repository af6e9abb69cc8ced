#pragma once
// The daily reward: seven boxes on a ladder of days, one claim at most every 24 hours counted
// from the last collection, the first day due at once on a fresh installation (remembered in the
// settings store under "FirstTimeClaim", outside the progress record). Missed days never reset
// the ladder; after the seventh day it starts again at the first.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "progress/date_time.h"

namespace engine {
class AnimatorController;
class Button;
class GameObject;
}  // namespace engine

namespace game {

class DailyReward : public engine::Behaviour {
  VH_COMPONENT(DailyReward)
 public:
  static constexpr const char* kFirstTimeClaimKey = "FirstTimeClaim";
  static constexpr float kShineSeconds = 2.7f;

  std::vector<int> EachDayReward = std::vector<int>(7, 0);
  std::vector<engine::Ref<engine::GameObject>> RewardBoxes;
  engine::Ref<engine::Button> CollectableBtn;
  engine::Ref<engine::GameObject> glowObj;
  std::shared_ptr<engine::AnimatorController> Controller;

  /// Copies the ladder state from the record, decides what is due and lays out the boxes.
  void OnEnable() override;
  void CheckRewardEligibilty();
  void AssignEverything();
  void CollectReward();
  void OnPress_Close();

  // Read-only views for tests.
  int CurrentDay() const { return currentDay; }
  int Reward() const { return reward; }
  DateTime LastRewardTime() const { return lastRewardTime; }

 private:
  /// RewardBoxes[i], or a stopped step with an error line when the box is missing (a damaged
  /// record's day index outside the ladder lands here too).
  engine::GameObject& Box(int i) const;
  int DayReward(int i) const;

  DateTime lastRewardTime;
  int currentDay = 0;
  int reward = 0;
};

}  // namespace game
