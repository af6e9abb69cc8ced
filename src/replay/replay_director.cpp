/*
 * Records and replays from the fixed step. Each FixedUpdate first looks for a new run and its
 * vehicle, then feeds the car the next recorded step, closes an attempt whose outcome is known, or
 * appends a step to it. Update works at frame rate on the caption, the camera cuts and the wait
 * before the end screen. A replay is queued, picked up by the next run, marked finished when its
 * steps run out, and ended a moment later by EndReplay, which puts the progress record back.
 */
#include "replay/replay_director.h"

#include <cstdio>
#include <string>

#include "core/game_manager.h"
#include "core/require.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "hud/hud_listner.h"
#include "level/gameplay_script.h"
#include "platform/engine/driving_inputs.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/db.h"

namespace game {

namespace {

// The end screen of a replayed attempt comes back as long after its outcome as the game's own.
constexpr float kEndScreenDelay = 1;
// The cinematic camera moves to the next view this often.
constexpr float kCameraCut = 4;
const std::string kCaption = "REPLAY  ";

// A missing run, player object or controller all give null, so callers test only the result.
engine::VehicleController* CarOf(GameplayScript* run) {
  engine::GameObject* car = run ? run->PlayerObject() : nullptr;
  return car ? car->GetComponent<engine::VehicleController>() : nullptr;
}

void LogLine(engine::LogLevel level, const std::string& text) {
  engine::Engine::Current().log().Write(level, text);
}

}  // namespace

ReplayDirector* ReplayDirector::Find() {
  engine::Engine* eng = engine::Engine::TryCurrent();
  return eng ? eng->FindObjectOfType<ReplayDirector>() : nullptr;
}

// FollowRun goes first so that the fixed step which takes the vehicle is also the first one
// recorded or replayed. Both modes therefore count from the same point, and step numbers in a
// track line up with playback.
void ReplayDirector::FixedUpdate() {
  FollowRun();
  engine::VehicleController* car = car_.get();
  if (!car || !car->model()) return;
  if (replay_ && replay_->started && !replay_->finished) {
    ReplayStep(*car);
    return;
  }
  if (!attemptOpen_) return;
  GameplayScript* run = run_.get();
  // The outcome is tested before recording, so the step that first sees it adds no entry. A run
  // that fails after 500 recorded steps keeps 500, and its replay finds the track used up on pass
  // 501.
  if (run->levelCompleted || run->levelFailed) {
    FinishAttempt(run->levelCompleted ? RunOutcome::Completed : RunOutcome::Failed);
    return;
  }
  RecordStep(*car);
}

// A new run is seen by its GameplayScript; its vehicle is taken once it has been built.
void ReplayDirector::FollowRun() {
  GameplayScript* run = Toolbox::GameplayScript<GameplayScript>();
  if (run != run_.get()) {
    // This has to come before BeginRun, which clears car_ and attemptOpen_: FinishAttempt still
    // needs the car to unhook its callback.
    if (attemptOpen_) FinishAttempt(RunOutcome::None);
    BeginRun(run);
  }
  if (!run || car_.get()) return;
  engine::VehicleController* car = CarOf(run);
  // Tried again at each fixed step until the model exists; until then nothing is recorded or
  // replayed.
  if (!car || !car->model()) return;
  car_ = car;
  // Returning here leaves the attempt closed and the action callback unset, so a replayed run is
  // not recorded. That holds after the replay ends too, because car_ stays set and the code below
  // is not reached again for this run.
  if (replay_ && !replay_->started) {
    replay_->started = true;
    car->externalController = true;
    return;
  }
  // The callback captures this director and stays on the car, so FinishAttempt and BeginRun both
  // clear it.
  car->onDrivingAction = [this](engine::DrivingAction action, float value) {
    OnAction(action, value);
  };
  const Prefs& prefs = Require(Toolbox::DB(), "Toolbox.DB").prefs;
  recording_ = Attempt{};
  recording_.track.level = prefs.LastSelectedLevel();
  recording_.track.mode = prefs.LastSelectedMode();
  recording_.track.vehicle = prefs.LastSelectedPlayerObj();
  recording_.track.seed = engine::Engine::Current().config().seed;
  recording_.track.gameVersion = gameVersion;
  attemptOpen_ = true;
  GameManager* gm = Toolbox::GameManager();
  // Sampled when the attempt opens, because QueueReplay and EndReplay change the manager's flag
  // later.
  attemptShown_ = gm && gm->demonstrationRun;
}

void ReplayDirector::BeginRun(GameplayScript* run) {
  if (engine::VehicleController* old = car_.get()) old->onDrivingAction = nullptr;
  run_ = run;
  car_ = nullptr;
  attemptOpen_ = false;
  // A replay whose scene went away before its last step is over.
  if (replay_ && replay_->started && !replay_->finished) {
    replay_->finished = true;
    EndReplay();
  }
}

void ReplayDirector::RecordStep(engine::VehicleController& car) {
  const engine::vehicle::VehicleModel& model = *car.model();
  const engine::vehicle::VehicleControls& c = model.Controls();
  // The values are matched to TrackStep by position: four inputs, four controls, then drag.
  // Reordering the struct's fields means reordering this list. The model is dereferenced
  // unchecked; FixedUpdate has tested it.
  recording_.track.steps.push_back(
      {engine::DrivingInputs::accelVal, engine::DrivingInputs::brakeVal,
       engine::DrivingInputs::handBrakeVal, engine::DrivingInputs::turnVal, c.throttle, c.brake,
       c.steering, c.handbrake, model.AppliedDrag()});
}

void ReplayDirector::OnAction(engine::DrivingAction action, float value) {
  if (!attemptOpen_ || replay_) return;
  // The number of steps recorded so far is the index of the next one. An action after three steps
  // (0, 1 and 2) is stored with step 3 and replayed just before steps[3] is put in force.
  // Appending in this way also keeps the events in step order.
  const auto step = static_cast<std::uint32_t>(recording_.track.steps.size());
  recording_.track.events.push_back({step, action, value});
}

void ReplayDirector::FinishAttempt(RunOutcome outcome) {
  attemptOpen_ = false;
  if (engine::VehicleController* car = car_.get()) car->onDrivingAction = nullptr;
  // A run left before its first step has nothing to write, and returning here keeps the earlier
  // attempt of that level.
  if (recording_.track.steps.empty()) return;
  recording_.outcome = outcome;
  if (!recordPath.empty()) {
    std::string error = WriteTrackFile(recordPath, recording_.track);
    if (error.empty()) {
      LogLine(engine::LogLevel::Info, "replay: recorded " +
                                          std::to_string(recording_.track.steps.size()) +
                                          " steps to " + recordPath);
    } else {
      LogLine(engine::LogLevel::Error, "replay: " + error);
    }
  }
  // A demonstration drive (the autopilot's) is not the player's last attempt to play back.
  if (!attemptShown_) {
    // One attempt is kept for each mode and level; a newer one replaces it.
    const auto key = std::make_pair(recording_.track.mode, recording_.track.level);
    lastAttempts_[key] = std::move(recording_);
  }
  // The track may just have been moved away; a fresh value makes CurrentTrack empty again.
  recording_ = Attempt{};
}

void ReplayDirector::ReplayStep(engine::VehicleController& car) {
  Replay& r = *replay_;
  // The pose each step starts from: what a test compares between frame rates.
  poses_.push_back({car.transform()->position(), car.transform()->rotation()});
  // Actions go before the end test so that one made after the last recorded step, whose number
  // equals steps.size(), is still applied. The loop takes several actions of one step in their
  // recorded order.
  while (r.nextEvent < r.track.events.size() && r.track.events[r.nextEvent].step <= r.next)
    ApplyAction(car, r.track.events[r.nextEvent++]);
  // This last pass applies no controls, but its pose has been stored above: a track of N steps
  // gives N + 1 poses.
  if (r.next >= r.track.steps.size()) {
    r.finished = true;
    car.externalController = false;
    car.canControl = false;  // the car stands where the attempt left it
    return;
  }
  const TrackStep& s = r.track.steps[r.next++];
  // The HUD shows what was pressed; the car drives with what it read.
  engine::DrivingInputs::accelVal = s.accel;
  engine::DrivingInputs::brakeVal = s.brake;
  engine::DrivingInputs::handBrakeVal = s.handBrake;
  engine::DrivingInputs::turnVal = s.turn;
  car.model()->SetStepControls({s.throttle, s.brakeControl, s.steering, s.handbrakeControl},
                               s.drag);
}

// Repeats an action through the car or the HUD's own button handlers. Without a HUD, the gear,
// lights and horn actions are skipped. The car has no action callback during a replay, so nothing
// done here is recorded.
void ReplayDirector::ApplyAction(engine::VehicleController& car, const TrackEvent& e) {
  HUDListner* hud = Toolbox::HUDListner<HUDListner>();
  switch (e.action) {
    case engine::DrivingAction::Respawn:
      car.ResetVehicle();
      break;
    case engine::DrivingAction::Repair:
      car.RequestRepair();
      break;
    case engine::DrivingAction::Cruise:
      car.SetTopSpeed(e.value);
      break;
    case engine::DrivingAction::Sports: {
      SoundManager* sound = Toolbox::Soundmanager();
      const bool on = e.value != 0;
      if (sound) {
        car.SetSportsMode(on, on ? sound->Sportsmode : sound->normalmode);
      } else {
        car.SetSportsMode(on);
      }
      break;
    }
    case engine::DrivingAction::Gear:
      if (hud) hud->OnPress_ToggleGear();
      break;
    case engine::DrivingAction::Lights:
      if (hud) hud->OnPress_Headlights();
      break;
    case engine::DrivingAction::Horn:
      if (hud) hud->OnPress_Horn();
      break;
  }
}

void ReplayDirector::Update() {
  if (!replay_ || !replay_->started) return;
  Replay& r = *replay_;
  GameplayScript* run = run_.get();
  if (!r.finished) {
    // The caption says what is on screen is not the player's own drive.
    HUDListner* hud = Toolbox::HUDListner<HUDListner>();
    // The prefix test keeps the caption from growing each frame, and puts the prefix back if the
    // label's text is set again. "Level 3" becomes "REPLAY  Level 3" once.
    if (engine::Text* caption = hud ? hud->levelTxt.get() : nullptr;
        caption && caption->text.rfind(kCaption, 0) != 0) {
      caption->text = kCaption + caption->text;
    }
    r.cameraTimer += engine::Time::deltaTime();
    // The timer restarts only on a real cut, so if the camera script is missing at 4 s the cut
    // comes as soon as there is one.
    if (r.cameraTimer >= kCameraCut && run && run->cameraScript.get()) {
      r.cameraTimer = 0;
      run->cameraScript->NextView();
    }
    return;
  }
  r.endTimer += engine::Time::deltaTime();
  if (r.endTimer >= kEndScreenDelay) EndReplay();
}

void ReplayDirector::EndReplay() {
  if (!replay_) return;
  // The replay is taken out and replay_ emptied before anything else, so that Replaying() is
  // already false when the end screen opens. Otherwise its ReplayButton would hide itself in
  // Start.
  Replay r = std::move(*replay_);
  replay_.reset();
  GameManager* gm = Toolbox::GameManager();
  if (gm) gm->demonstrationRun = false;
  if (DB* db = Toolbox::DB()) db->prefs = r.saved;
  std::string where = "gone";
  if (!poses_.empty()) {
    engine::Vec3 p = poses_.back().position;
    char buf[96];
    // Nine significant digits tell any two single-precision values apart, so the positions of two
    // runs can be compared from this line. Three such numbers with punctuation fit well within 96
    // characters.
    std::snprintf(buf, sizeof buf, "(%.9g, %.9g, %.9g)", p.x, p.y, p.z);
    where = buf;
  }
  GameplayScript* run = run_.get();
  const char* outcome = !run                  ? "left"
                        : run->levelCompleted ? "completed"
                        : run->levelFailed    ? "failed"
                                              : "no outcome";
  LogLine(engine::LogLevel::Info, "replay: level " + std::to_string(r.track.level) + " " + outcome +
                                      " after " + std::to_string(r.next) + " steps, car at " +
                                      where);
  if (r.after == After::Quit) {
    engine::Engine::Current().Quit();
    return;
  }
  if (!gm || !run) return;
  // Set before the screen is created below. An attempt without an outcome has no end screen to
  // return to, so the flag is false and neither call is made.
  gm->endScreenReturns = r.returnTo != RunOutcome::None;
  if (r.returnTo == RunOutcome::Completed) gm->Instantiate_LevelComplete(0);
  if (r.returnTo == RunOutcome::Failed) gm->Instantiate_LevelFail(0);
}

// Only stores the replay; it starts when FollowRun finds the next run's vehicle. A second request
// is refused before poses_ is cleared, so the one in progress keeps its poses.
bool ReplayDirector::QueueReplay(InputTrack track, RunOutcome returnTo, After after) {
  if (replay_) {
    LogLine(engine::LogLevel::Error, "replay: one is already playing");
    return false;
  }
  Replay r;
  poses_.clear();
  poses_.reserve(track.steps.size() + 1);
  r.track = std::move(track);
  r.returnTo = returnTo;
  r.after = after;
  // The record is copied before the replayed run can change it; EndReplay writes this copy back.
  if (DB* db = Toolbox::DB()) r.saved = db->prefs;
  replay_ = std::move(r);
  if (GameManager* gm = Toolbox::GameManager()) gm->demonstrationRun = true;
  return true;
}

bool ReplayDirector::ReplayLastAttempt() {
  const Prefs& prefs = Require(Toolbox::DB(), "Toolbox.DB").prefs;
  const Attempt* last = LastAttempt(prefs.LastSelectedMode(), prefs.LastSelectedLevel());
  if (!last) {
    LogLine(engine::LogLevel::Error, "replay: no attempt of this level to play back");
    return false;
  }
  GameManager& gm = Require(Toolbox::GameManager(), "Toolbox.GameManager");
  // Queued before the scene load so that the new run finds the replay waiting. The track is passed
  // by value, so the stored attempt stays and can be replayed again.
  if (!QueueReplay(last->track, last->outcome, After::ReturnToScreen)) return false;
  gm.LoadScene(gm.GetCurrentLevelGameScene(), true, 0);
  return true;
}

ReplayDirector& InstallReplayDirector(engine::Engine& eng, std::string recordPath,
                                      std::string gameVersion) {
  engine::GameObject* go = eng.CreateGameObject("ReplayDirector");
  // The director has to outlive scene loads: the queued replay and the last attempts are held in
  // its members.
  go->DontDestroyOnLoad();
  auto* director = go->AddComponent<ReplayDirector>();
  director->recordPath = std::move(recordPath);
  director->gameVersion = std::move(gameVersion);
  return *director;
}

// The key is mode first, then level; both are ints, so swapped arguments would compile. The
// pointer leads into the map, and its contents change when a newer attempt of the same level is
// finished.
const Attempt* ReplayDirector::LastAttempt(int mode, int level) const {
  auto it = lastAttempts_.find({mode, level});
  return it == lastAttempts_.end() ? nullptr : &it->second;
}

void ReplayDirector::OnApplicationQuit() {
  // An attempt cut short by quitting is still worth keeping on disk.
  if (attemptOpen_) FinishAttempt(RunOutcome::None);
}

}  // namespace game
