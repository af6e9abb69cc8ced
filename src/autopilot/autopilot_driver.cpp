#include "autopilot/autopilot_driver.h"

#include "autopilot/planner/guide_grid.h"

#include <cstdio>

#include "core/game_manager.h"
#include "core/toolbox.h"
#include "hud/hud_listner.h"
#include "level/gameplay_script.h"
#include "level/level_handler.h"
#include "level/levels_manager.h"
#include "platform/engine/driving_inputs.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/db.h"

namespace game::autopilot {

namespace {

// The end screen comes back as long after the outcome as the game's own does.
constexpr float kEndScreenDelay = 1;
// No progress for this long (while not told to wait) means the car is stuck: plan again.
constexpr float kStuckAfter = 6;
constexpr int kMaxReplans = 12;
constexpr double kSweepClearance = 0.7;
const std::string kCaption = "AUTOPILOT  ";

engine::VehicleController* CarOf(GameplayScript* run) {
  engine::GameObject* car = run ? run->PlayerObject() : nullptr;
  return car ? car->GetComponent<engine::VehicleController>() : nullptr;
}

void LogLine(engine::LogLevel level, const std::string& text) {
  engine::Engine::Current().log().Write(level, text);
}

void SetInputs(const DriveCommand& c) {
  engine::DrivingInputs::accelVal = c.accel;
  engine::DrivingInputs::brakeVal = c.brake;
  engine::DrivingInputs::handBrakeVal = c.handBrake;
  engine::DrivingInputs::turnVal = c.turn;
}

double SteerLimit(const engine::vehicle::VehicleModel& m) {
  const auto& s = m.Settings();
  const double share = std::min(
      1.0, std::fabs(m.ForwardSpeedKmh()) / std::max(1.0, double(s.highSpeedSteerAngleAtSpeed)));
  return (s.maxSteerAngle + (s.highSpeedSteerAngle - s.maxSteerAngle) * share) * kPi / 180;
}

int SelectedLevel() {
  const DB* db = Toolbox::DB();
  return db ? db->prefs.LastSelectedLevel() : -1;
}

}  // namespace

void TouchCounter::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.collider || !collision.collider->CompareTag("Obstacle")) return;
  if (touched.empty()) first = collision.gameObject ? collision.gameObject->name : "";
  touched.insert(collision.gameObject);
}

std::string DriveReport::Line() const {
  char buf[320];
  const std::string level_ = "autopilot: level " + std::to_string(level);
  if (!planned) {
    std::snprintf(buf, sizeof buf, "%s failed: no plan (%s), planning %.1f ms, %d states",
                  level_.c_str(), why.c_str(), planningMs, expanded);
  } else {
    std::snprintf(buf, sizeof buf,
                  "%s %s, %.1f s used, %.1f s left, %d obstacle%s touched%s%s, planning %.1f ms, "
                  "%d states, %d replan%s",
                  level_.c_str(),
                  completed ? "completed"
                  : failed  ? "failed"
                            : "no outcome",
                  secondsUsed, secondsLeft, touched, touched == 1 ? "" : "s",
                  touched ? " (first " : "", touched ? (firstTouched + ")").c_str() : "",
                  planningMs, expanded, replans, replans == 1 ? "" : "s");
  }
  return buf;
}

// A way around what moves is worth a search only when it is not much longer than the way
// across: a car crossing the whole aisle leaves only absurd detours, which the wait serves
// better (and a search for them costs long).
bool WorthGoingAround(const LevelPicture& level, const ObstacleMap& around, const Pose& start) {
  const PlannerSettings s;
  const double clearance = std::max(0.0, level.car.halfWidth - 0.3);
  const ObstacleMap still(level.obstacles, level.minX, level.minZ, level.maxX, level.maxZ);
  const double across = GuideGrid(still, s.cell, clearance, level.goal.area.cx, level.goal.area.cz)
                            .Distance(start.x, start.z);
  const double detour = GuideGrid(around, s.cell, clearance, level.goal.area.cx, level.goal.area.cz)
                            .Distance(start.x, start.z);
  return detour < GuideGrid::kUnreachable && detour <= 1.25 * across + 8;
}

PlanResult PlanLevel(const LevelPicture& level, const Pose& start) {
  // Wide berths first, for the follower keeps to the path only to a few centimetres; then
  // narrower ones where a level leaves no more room. Each try but the last gives up early: a
  // way in that the berth does not fit costs the whole budget, so a wide try gets little more
  // than the widest shipped search needs (about 4 500 states) before a narrower one goes.
  struct Try {
    bool aroundMoving;
    double margin;
    int expansions;
  };
  const Try tries[] = {
      {true, 0.3, 6000}, {false, 0.3, 5000}, {false, 0.18, 40000}, {false, 0.1, 150000}};
  int expanded = 0;
  PlanResult r;
  for (const Try& t : tries) {
    if (t.aroundMoving && level.moving.empty()) continue;
    std::vector<OrientedBox> all = level.obstacles;
    // What moves, as if it stood everywhere it goes, grown by more than the wait rule's margin
    // so that a way found keeps out of its sight; a way across such a sweep is planned around
    // the still obstacles only, and waits.
    if (t.aroundMoving)
      for (const MovingHazard& m : level.moving)
        for (OrientedBox b : m.Sweep(0.25)) {
          b.halfX += kSweepClearance;
          b.halfZ += kSweepClearance;
          all.push_back(b);
        }
    const ObstacleMap map(std::move(all), level.minX, level.minZ, level.maxX, level.maxZ);
    if (t.aroundMoving && !WorthGoingAround(level, map, start)) continue;
    // A bay too tight for this berth: no search needed to know.
    bool fits = false;
    for (double h : level.goal.headings)
      fits |=
          !map.Blocked(Footprint(level.car, {level.goal.area.cx, level.goal.area.cz, h}, t.margin));
    if (!fits && &t != &tries[std::size(tries) - 1]) continue;
    PlannerSettings s;
    s.margin = t.margin;
    s.maxExpansions = t.expansions;
    r = Plan(map, level.car, start, level.goal, s);
    expanded += r.expanded;
    char buf[160];
    std::snprintf(buf, sizeof buf, "autopilot: %s with %.2f m to spare%s: %s after %d states",
                  r.found ? "planned" : "no plan", t.margin,
                  t.aroundMoving ? ", around what moves" : "", r.found ? "found" : r.why.c_str(),
                  r.expanded);
    LogLine(engine::LogLevel::Debug, buf);
    if (r.found) break;
  }
  r.expanded = expanded;
  return r;
}

AutopilotDriver* AutopilotDriver::Find() {
  engine::Engine* eng = engine::Engine::TryCurrent();
  return eng ? eng->FindObjectOfType<AutopilotDriver>() : nullptr;
}

bool AutopilotDriver::Driving() const {
  return run_.get() != nullptr;
}

void AutopilotDriver::Arm(After after, bool demonstration) {
  Arming a;
  a.after = after;
  a.demonstration = demonstration;
  if (DB* db = Toolbox::DB()) a.saved = db->prefs;
  if (demonstration)
    if (GameManager* gm = Toolbox::GameManager()) gm->demonstrationRun = true;
  armed_ = std::move(a);
  // The run in play now (if any) is not the one to drive: the next one is.
  oldRun_ = Toolbox::GameplayScript();
}

void AutopilotDriver::FixedUpdate() {
  if (ended_) {
    // A car left standing is let go with its scene, and the game is the player's again.
    if (!run_.get()) return Release();
    SetInputs({0, 0, 1, 0});  // stands where it ended
    return;
  }
  if (!run_.get()) {
    if (!armed_) return;
    GameplayScript* run = Toolbox::GameplayScript();
    if (!run || run == oldRun_.get()) return;
    engine::VehicleController* car = CarOf(run);
    if (!car || !car->model()) return;
    TakeOver(*run, *car);
    return;
  }
  engine::VehicleController* car = car_.get();
  GameplayScript* run = run_.get();
  if (!car || !car->model()) return Finish();
  if (run->levelCompleted || run->levelFailed) return Finish();
  Drive(*car, Toolbox::HUDListner<HUDListner>());
}

void AutopilotDriver::TakeOver(GameplayScript& run, engine::VehicleController& car) {
  active_ = std::move(*armed_);
  armed_.reset();
  run_ = &run;
  car_ = &car;
  ended_ = false;
  current_ = DriveReport{};
  current_.level = SelectedLevel();
  level_ = std::make_unique<LevelPicture>(ReadLevel(engine::Engine::Current(), car));
  if (!level_->error.empty()) {
    current_.why = level_->error;
    return Finish();
  }
  const auto t0 = std::chrono::steady_clock::now();
  PlanResult plan = PlanLevel(*level_, level_->start);
  current_.planningMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  current_.expanded = plan.expanded;
  if (!plan.found) {
    current_.why = plan.why;
    return Finish();
  }
  current_.planned = true;
  {  // the plan, for --verbose
    std::string line = "autopilot: plan";
    char buf[64];
    for (std::size_t i = 0; i < plan.path.size(); i += 4) {
      const PathPoint& p = plan.path[i];
      std::snprintf(buf, sizeof buf, " (%.2f %.2f %.0f%s)", p.pose.x, p.pose.z,
                    p.pose.heading * 180 / kPi, p.direction < 0 ? " R" : "");
      line += buf;
    }
    LogLine(engine::LogLevel::Debug, line);
  }
  follower_ = PathFollower(level_->car, plan.path);
  watch_ = HazardWatch(*level_, follower_);
  counter_ = car.gameObject()->AddComponent<TouchCounter>();
  if (HUDListner* hud = Toolbox::HUDListner<HUDListner>()) {
    hud->externalDriver = true;
    // The caption says who drives.
    if (engine::Text* caption = hud->levelTxt.get(); caption && active_.demonstration)
      caption->text = kCaption + caption->text;
  }
  lastProgress_ = 0;
  stuckFor_ = 0;
}

void AutopilotDriver::Replan(engine::VehicleController& car) {
  if (current_.replans >= kMaxReplans) return;
  ++current_.replans;
  stuckFor_ = 0;
  PlanResult plan = PlanLevel(*level_, PoseOf(*car.transform()));
  if (!plan.found) {
    LogLine(engine::LogLevel::Debug, "autopilot: no new plan (" + plan.why + ")");
    return;
  }
  follower_ = PathFollower(level_->car, plan.path);
  watch_ = HazardWatch(*level_, follower_);
  lastProgress_ = 0;
}

void AutopilotDriver::Drive(engine::VehicleController& car, HUDListner* hud) {
  const engine::vehicle::VehicleModel& m = *car.model();
  CarState state;
  state.pose = PoseOf(*car.transform());
  state.speed = m.ForwardSpeedKmh() / 3.6;
  state.inReverse = m.InReverse();
  state.steerLimit = SteerLimit(m);
  watch_.Guide(follower_, state.speed);
  const DriveCommand c = follower_.Step(state);
  SetInputs(c);
  // The level timer starts with the first pedal, as it does for a player.
  if (hud && !hud->StartTime() && (c.accel > 0 || c.brake > 0)) hud->StartTime(true);
  if (engine::Time::frameCount() % 30 == 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "autopilot: at (%.2f, %.2f) heading %.1f, %.2f m/s, %.1f m along, inputs %.2f "
                  "%.2f %.0f %.2f",
                  state.pose.x, state.pose.z, state.pose.heading * 180 / kPi, state.speed,
                  follower_.Progress(), c.accel, c.brake, c.handBrake, c.turn);
    LogLine(engine::LogLevel::Debug, buf);
  }
  if (follower_.Drifted()) return Replan(car);
  // Stuck: neither moving on nor told to wait.
  const float dt = engine::Time::deltaTime();
  if (std::fabs(follower_.Progress() - lastProgress_) > 0.05 || c.handBrake > 0) {
    lastProgress_ = follower_.Progress();
    stuckFor_ = 0;
  } else if ((stuckFor_ += dt) > kStuckAfter && !follower_.Done()) {
    Replan(car);
  }
}

void AutopilotDriver::Finish() {
  ended_ = true;
  endTimer_ = 0;
  GameplayScript* run = run_.get();
  current_.completed = run && run->levelCompleted;
  current_.failed = !current_.completed;
  if (HUDListner* hud = Toolbox::HUDListner<HUDListner>()) {
    current_.secondsLeft = hud->StartTime() || hud->TempTime() < HUDListner::kLevelTime
                               ? hud->TempTime()
                               : HUDListner::kLevelTime;
    current_.secondsUsed = HUDListner::kLevelTime - current_.secondsLeft;
  }
  if (TouchCounter* counter = counter_.get()) {
    current_.touched = static_cast<int>(counter->touched.size());
    current_.firstTouched = counter->first;
  }
  report_ = current_;
  LogLine(engine::LogLevel::Info, current_.Line());
  SetInputs({0, 0, 1, 0});
}

void AutopilotDriver::Update() {
  if (!ended_) return;
  endTimer_ += engine::Time::deltaTime();
  if (active_.after == After::Quit) {
    Release();
    engine::Engine::Current().Quit();
    return;
  }
  if (active_.after == After::Stay) return;
  if (endTimer_ < kEndScreenDelay) return;
  Release();
  if (GameManager* gm = Toolbox::GameManager()) {
    gm->endScreenReturns = true;
    // The screen that comes back tells what ended the player's run, not the demonstration.
    gm->endScreenReason = failReason_;
    gm->Instantiate_LevelFail(0);
  }
}

void AutopilotDriver::Release() {
  ended_ = false;
  if (HUDListner* hud = Toolbox::HUDListner<HUDListner>()) hud->externalDriver = false;
  SetInputs({});
  if (active_.demonstration) {
    if (DB* db = Toolbox::DB()) db->prefs = active_.saved;
    if (GameManager* gm = Toolbox::GameManager()) gm->demonstrationRun = false;
  }
  run_ = nullptr;
  car_ = nullptr;
  counter_ = nullptr;
}

bool AutopilotDriver::CanShowLevel() {
  const DB* db = Toolbox::DB();
  GameplayScript* run = Toolbox::GameplayScript();
  engine::VehicleController* car = CarOf(run);
  if (!db || !car || !run->levelsManager.get()) return false;
  const auto key = std::make_pair(db->prefs.LastSelectedMode(), db->prefs.LastSelectedLevel());
  if (auto it = canShow_.find(key); it != canShow_.end()) return it->second;
  const LevelHandler* handler = run->levelsManager->CurLevelHandler();
  const engine::Transform* spawn = handler ? handler->playerSpawnPoint.get() : nullptr;
  bool found = false;
  if (spawn) {
    // The area planned in is around the spawn, not around wherever the car ended up.
    const Pose from = PoseOf(*spawn);
    const LevelPicture pic = ReadLevel(engine::Engine::Current(), *car, &from);
    found = pic.error.empty() && PlanLevel(pic, from).found;
  }
  canShow_[key] = found;
  return found;
}

void AutopilotDriver::ShowLevel() {
  GameManager* gm = Toolbox::GameManager();
  if (!gm || armed_ || Driving()) return;
  GameplayScript* run = Toolbox::GameplayScript();
  failReason_ = run ? run->FailReason() : std::string();
  Arm(After::ReturnToFailScreen, true);
  gm->LoadScene(gm->GetCurrentLevelGameScene(), true, 0);
}

AutopilotDriver& InstallAutopilot(engine::Engine& eng) {
  engine::GameObject* go = eng.CreateGameObject("AutopilotDriver");
  go->DontDestroyOnLoad();
  return *go->AddComponent<AutopilotDriver>();
}

}  // namespace game::autopilot
