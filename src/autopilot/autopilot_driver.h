#pragma once
// Drives a level run by itself: reads the level, plans from the car's pose to the finish, and
// follows the plan on the real physics through the four driving inputs, as a player's
// HUD would write them; it has no other hold on the car. It plans again when the car drifts off
// the path or gets stuck. It sits on an object of its own that lives for the app run and drives
// the next level run after it is armed.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "autopilot/hazard_watch.h"
#include "autopilot/level_picture.h"
#include "autopilot/planner/path_follower.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "progress/prefs.h"

namespace engine {
class Engine;
class VehicleController;
struct Collision;
}  // namespace engine

namespace game {

class GameplayScript;
class HUDListner;

namespace autopilot {

/// Counts the distinct obstacles the car touches (added to the car while the autopilot drives).
class TouchCounter : public engine::Behaviour {
  VH_COMPONENT(TouchCounter)
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
  std::set<const engine::GameObject*> touched;
  std::string first;  ///< the name of the first one
};

/// How a drive went.
struct DriveReport {
  int level = -1;
  bool planned = false;
  bool completed = false;
  bool failed = false;
  double secondsUsed = 0;  ///< of the level timer
  double secondsLeft = 0;  ///< on the level timer at the end
  int touched = 0;         ///< obstacles touched before the outcome
  std::string firstTouched;
  double planningMs = 0;  ///< the first plan, wall-clock
  int expanded = 0;       ///< states the first plan took
  int replans = 0;
  std::string why;  ///< when no plan was found
  /// The one line a headless run prints.
  std::string Line() const;
};

/// Plans the level of the running game scene for `car` from `start`: first around the moving
/// obstacles' sweeps too, and when that finds nothing, around the still ones only.
PlanResult PlanLevel(const LevelPicture& level, const Pose& start);

class AutopilotDriver : public engine::Behaviour {
  VH_COMPONENT(AutopilotDriver)
 public:
  enum class After {
    Quit,                ///< the line, then the game quits (a headless --autopilot)
    Stay,                ///< the car stands where it ended (--autopilot in a window)
    ReturnToFailScreen,  ///< the level-fail screen opens again ("Show me")
  };

  /// Drives the next level run that starts. With `demonstration` the run is shown, not played:
  /// no coins, unlock, analytics or ad, and the progress record is put back afterwards.
  void Arm(After after, bool demonstration);
  bool Armed() const { return armed_.has_value(); }
  bool Driving() const;
  const std::optional<DriveReport>& LastReport() const { return report_; }

  /// Whether a plan from the spawn to the finish exists for the level in play (cached per
  /// level for the app run): what "Show me" asks before it shows itself.
  bool CanShowLevel();
  /// Drives this level once as a demonstration, then the fail screen returns.
  void ShowLevel();

  void FixedUpdate() override;
  void Update() override;

  /// The live driver of the running engine, or null.
  static AutopilotDriver* Find();

 private:
  struct Arming {
    After after = After::Quit;
    bool demonstration = false;
    Prefs saved;
  };
  void TakeOver(GameplayScript& run, engine::VehicleController& car);
  void Replan(engine::VehicleController& car);
  void Drive(engine::VehicleController& car, HUDListner* hud);
  void Finish();
  void Release();

  std::optional<Arming> armed_;
  Arming active_;
  engine::Ref<GameplayScript> run_;
  engine::Ref<GameplayScript> oldRun_;
  engine::Ref<engine::VehicleController> car_;
  engine::Ref<TouchCounter> counter_;
  std::unique_ptr<LevelPicture> level_;
  PathFollower follower_;
  HazardWatch watch_;
  DriveReport current_;
  std::optional<DriveReport> report_;
  bool ended_ = false;
  float endTimer_ = 0;
  double lastProgress_ = 0;
  float stuckFor_ = 0;
  std::map<std::pair<int, int>, bool> canShow_;
  std::string failReason_;  ///< of the run "Show me" was pressed after
};

/// Puts a driver on an object of its own that survives scene loads.
AutopilotDriver& InstallAutopilot(engine::Engine& engine);

/// AutopilotDriver, TouchCounter and ShowMeButton in the registry.
void RegisterAutopilotTypes();

}  // namespace autopilot
}  // namespace game
