// vh-drive-record: writes a level's reference drive. A pilot drives the real game, started as
// `vornhallow --headless --level N` starts it, along the level's route (waypoints, stops, waits
// for the barrier or a crossing obstacle) until the level completes, and every input it gives
// is written as a script step (docs/script.md). The game is deterministic at a fixed frame
// rate, so the script played back gives the same drive; the tool plays it back once to check.
//
//   vh-drive-record LEVEL [--route FILE] [--out FILE] [--fps N] [--assets DIR]
//
// The route defaults to tests/e2e/drives/LEVEL.route.json (written by the level generator),
// the script to tests/e2e/drives/LEVEL.txt.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/game_manager.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "level/parking.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/script_hooks.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyCode;

// One record serves every kind, and each kind reads only some fields: go and back use x, z, kmh
// and reach; turn uses backwards, steer, heading and kmh; hold uses seconds; the two waits use
// name, and waitClear also the point and radius. ReadRoute sets its own defaults for the optional
// values, so a default here matters only where it sets none.
struct RouteStep {
  enum Kind { kGo, kBack, kTurn, kStop, kHold, kWaitOpen, kWaitClear } kind;
  bool backwards = false;  // kTurn
  float steer = 0, heading = 0;
  float x = 0, z = 0;
  float kmh = 10, reach = 2.5f;
  double seconds = 0;
  std::string name;
  float radius = 3;
};

// Appends the steps of the route file to `out` in order. On failure it returns false with the
// reason in `error`, and `out` may already hold the steps before the bad one.
bool ReadRoute(const std::string& file, std::vector<RouteStep>& out, std::string* error) {
  std::ifstream in(file);
  // The comma expression assigns the message first and then yields false as the return value; the
  // same form is used for errors throughout.
  if (!in) return *error = "cannot read " + file, false;
  // With exceptions turned off, malformed JSON gives a discarded value, which is not an object, so
  // the next check reports it.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object() || !doc.contains("steps") || !doc["steps"].is_array())
    return *error = file + ": expected an object with a \"steps\" array", false;
  int i = 0;
  for (const nlohmann::json& s : doc["steps"]) {
    const std::string where = file + ": /steps/" + std::to_string(i++);
    RouteStep r{RouteStep::kGo};
    // Reads the two-number array under `key` into x and z; the second number is z, since the route
    // lies in the ground plane and has no height.
    auto point = [&](const char* key) {
      const nlohmann::json& p = s[key];
      if (!p.is_array() || p.size() != 2) return false;
      r.x = p[0].get<float>();
      r.z = p[1].get<float>();
      return true;
    };
    // The first key that matches decides the kind, so a step holding both "go" and "back" is read
    // as "go".
    if (s.contains("go") || s.contains("back")) {
      r.kind = s.contains("go") ? RouteStep::kGo : RouteStep::kBack;
      if (!point(r.kind == RouteStep::kGo ? "go" : "back"))
        return *error = where + ": a waypoint is [x, z]", false;
      r.kmh = s.value("kmh", r.kind == RouteStep::kGo ? 10.0f : 5.0f);
      r.reach = s.value("reach", 2.0f);
    } else if (s.contains("turn")) {
      r.kind = RouteStep::kTurn;
      // Only the exact value "back" turns in reverse; any other value turns forwards.
      r.backwards = s["turn"] == "back";
      r.steer = s.value("steer", 0.0f);
      r.heading = s.value("until", 0.0f);
      r.kmh = s.value("kmh", 4.0f);
    } else if (s.contains("stop")) {
      r.kind = RouteStep::kStop;
    } else if (s.contains("hold")) {
      r.kind = RouteStep::kHold;
      r.seconds = s["hold"].get<double>();
    } else if (s.contains("waitOpen")) {
      r.kind = RouteStep::kWaitOpen;
      r.name = s["waitOpen"].get<std::string>();
    } else if (s.contains("waitClear")) {
      r.kind = RouteStep::kWaitClear;
      r.name = s["waitClear"].get<std::string>();
      if (!point("at")) return *error = where + ": waitClear needs \"at\": [x, z]", false;
      r.radius = s.value("radius", 3.0f);
    } else {
      return *error = where + ": unknown step", false;
    }
    out.push_back(r);
  }
  if (out.empty()) return *error = file + ": no steps", false;
  return true;
}

/// The inputs the pilot holds, and the script steps that give them.
class Inputs {
 public:
  explicit Inputs(engine::Engine& eng) : eng_(eng) {}
  // Acts only on a change, so the pilot can state the wanted key state every frame and the script
  // gets one step per press or release. The first release of a key never pressed writes nothing.
  // Key codes must stay below the size of `held_`.
  void Key(KeyCode k, const char* name, bool down) {
    bool& held = held_[static_cast<int>(k)];
    if (held == down) return;
    held = down;
    eng_.input().SetKey(k, down);
    // The frames counted so far passed under the old inputs, so they have to be written before the
    // new key step.
    Flush();
    out_ << "key " << (down ? "down " : "up ") << name << "\n";
  }
  void Steer(float value) {
    // Rounding to tenths keeps small corrections out of the script: 0.44 and 0.38 both become 0.4
    // and write one step between them. The game gets the rounded value too, so recording and
    // playback steer alike.
    value = std::round(std::clamp(value, -1.0f, 1.0f) * 10.0f) / 10.0f;
    if (value == steer_) return;
    steer_ = value;
    eng_.input().HoldAxis("Horizontal", value);
    Flush();
    out_ << "axis Horizontal " << value << "\n";
  }
  void Throttle(bool w) { Key(KeyCode::W, "W", w); }
  void Brake(bool s) { Key(KeyCode::S, "S", s); }
  void Handbrake(bool space) { Key(KeyCode::Space, "Space", space); }
  // Adds a step as it stands, after the frames that passed before it; it gives the engine no
  // input, so the caller must do the matching action itself.
  void Line(const std::string& step) {
    Flush();
    out_ << step << "\n";
  }
  /// Forgets the frames counted so far (those before a step that waits for the game itself).
  void Discard() { frames_ = 0; }
  /// One frame passes with the inputs as they are.
  void Frame() { ++frames_; }
  // Writes the trailing frames first, so the time driven since the last input change is not lost.
  std::string Text() {
    Flush();
    return out_.str();
  }

 private:
  void Flush() {
    if (frames_) out_ << "frames " << frames_ << "\n";
    frames_ = 0;
  }
  engine::Engine& eng_;
  std::ostringstream out_;
  bool held_[512] = {};
  float steer_ = 0;
  // Frames ticked since the last step was written; Flush turns them into a single "frames" step
  // and starts again from zero.
  long frames_ = 0;
};

// Degrees from `dir` to the offset (dx, dz) in the ground plane, from -180 to 180, positive
// towards +x when facing +z. Facing (0, 1) with the target at (1, 0) gives atan2(1, 0), which is
// 90. The lengths need not be 1, as both arguments scale alike.
float SignedAngle(engine::Vec3 dir, float dx, float dz) {
  return std::atan2(dir.z * dx - dir.x * dz, dir.x * dx + dir.z * dz) * engine::kRad2Deg;
}

// Works through the route one step at a time. Step is called once before each engine tick, sets
// the inputs for that tick and moves on through Next when the current step's condition holds. The
// frame on which a step ends keeps the inputs already held; the next step acts from the following
// frame.
class Pilot {
 public:
  Pilot(engine::Engine& eng, Inputs& in, std::vector<RouteStep> route, double fps)
      : eng_(eng), in_(in), route_(std::move(route)), fps_(fps) {}

  // Must run before the first Step, which takes the speed from the distance moved since `last_`.
  void Start(engine::GameObject& car) { last_ = car.transform()->position(); }

  /// Decides the inputs for the coming frame. False once the route is done.
  bool Step(engine::GameObject& car) {
    engine::Transform* t = car.transform();
    const engine::Vec3 p = t->position(), f = t->forward();
    // Distance moved along the car's heading in one frame, times frames per second, times 3.6. At
    // 60 frames a second, 0.05 m forwards gives 3 m/s, or 10.8 km/h. Sideways sliding does not
    // count.
    const float v = ((p.x - last_.x) * f.x + (p.z - last_.z) * f.z) * static_cast<float>(fps_) *
                    3.6f;  // km/h, negative backwards
    last_ = p;
    // A finished route leaves the error empty, which is how the caller tells it from a failed
    // wait.
    if (step_ >= route_.size()) return false;
    const RouteStep& r = route_[step_];
    ++stepFrames_;
    switch (r.kind) {
      case RouteStep::kGo:
      case RouteStep::kBack: {
        const bool back = r.kind == RouteStep::kBack;
        const float dx = r.x - p.x, dz = r.z - p.z;
        const float dist = std::hypot(dx, dz);
        // In reverse the tail leads, so distance and angle to the waypoint are measured from the
        // direction of travel, not from the nose.
        engine::Vec3 travel = back ? engine::Vec3{-f.x, -f.y, -f.z} : f;
        const float along = travel.x * dx + travel.z * dz;
        // A waypoint also counts when the car has gone past it within twice the reach, so a near
        // miss does not make it circle back. With a reach of 2, a point 3 m behind is passed, but
        // one 3 m ahead is not.
        if (dist < r.reach || (along < 0 && dist < 2 * r.reach)) return Next();
        // Moving the wrong way: stand still first.
        if ((back && v > 0.5f) || (!back && v < -0.5f)) {
          Stop();
          return true;
        }
        in_.Handbrake(false);
        const float angle = SignedAngle(travel, dx, dz);
        // Steering is proportional up to full lock at 25 degrees, so 10 degrees gives 0.4. The
        // sign flips in reverse because a target on the driver's right lies on the left when seen
        // facing backwards.
        in_.Steer((back ? -angle : angle) / 25.0f);
        const float speed = std::fabs(v);
        // The last 6 m are driven at 6 km/h at most, so the car does not run past the point.
        const float pace = dist < 6 ? std::min(r.kmh, 6.0f) : r.kmh;
        // A little hysteresis keeps the pedal from flickering every frame.
        const bool push = speed < pace - 1.5f || (speed < pace && (back ? braking_ : pushing_));
        pushing_ = !back && push;
        braking_ = back && push;
        in_.Throttle(pushing_);
        in_.Brake(braking_);
        return true;
      }
      // The heading difference is wrapped to between -180 and 180 degrees so that the turn is
      // judged across north: from 350 to 10 it is 10 - 350 + 540 = 200, less 180, which leaves 20.
      case RouteStep::kTurn: {
        // Full lock (or the given steer) until the car's heading reaches the given one.
        float d = std::fmod(r.heading - t->eulerAngles().y + 540.0f, 360.0f) - 180.0f;
        // The side on which the target heading lies is noted on the step's first frame. When the
        // sign changes later the car has swung past, and the turn ends even if no frame fell
        // within the 1 degree margin.
        if (stepFrames_ == 1) turnSign_ = d < 0 ? -1 : 1;
        if (std::fabs(d) < 1.0f || (d < 0 ? -1 : 1) != turnSign_) return Next();
        if ((r.backwards && v > 0.5f) || (!r.backwards && v < -0.5f)) {
          Stop();
          return true;
        }
        in_.Handbrake(false);
        in_.Steer(r.steer);
        const float speed = std::fabs(v);
        const bool push =
            speed < r.kmh - 1.5f || (speed < r.kmh && (r.backwards ? braking_ : pushing_));
        pushing_ = !r.backwards && push;
        braking_ = r.backwards && push;
        in_.Throttle(pushing_);
        in_.Brake(braking_);
        return true;
      }
      case RouteStep::kStop:
        if (Stop()) return Next();
        return true;
      case RouteStep::kHold:
        Stop();
        // Time counts from the step's first frame, including any spent braking: 2 seconds at 60
        // frames a second end on the 120th frame.
        if (stepFrames_ >= r.seconds * fps_) return Next();
        return true;
      case RouteStep::kWaitOpen: {
        Stop();
        engine::GameObject* go = engine::FindActive(eng_, r.name);
        auto* barrier = go ? go->GetComponent<game::Parking>() : nullptr;
        if (!barrier) return Fail("no barrier '" + r.name + "'");
        // The barrier must be seen closed once before an open one counts. A car arriving while it
        // is already open waits for the next opening instead of starting through near the end of
        // this one.
        sawClosed_ = sawClosed_ || barrier->IsClose();
        if (sawClosed_ && !barrier->IsClose()) return Next();
        return true;
      }
      case RouteStep::kWaitClear: {
        Stop();
        engine::GameObject* go = engine::FindActive(eng_, r.name);
        if (!go) return Fail("no object '" + r.name + "'");
        const engine::Vec3 q = go->transform()->position();
        const float d = std::hypot(q.x - r.x, q.z - r.z);
        // The obstacle must first have come within the radius of the point, then be outside it and
        // moving away. Without the first condition, one that is far off and has yet to cross would
        // count as clear.
        sawNear_ = sawNear_ || d < r.radius;
        if (sawNear_ && d > r.radius && d > lastDistance_) return Next();
        lastDistance_ = d;
        return true;
      }
    }
    return true;
  }

  /// Keeps creeping towards the last waypoint once the route is done.
  void Creep(engine::GameObject& car) {
    // Searches from the end for the last waypoint, skipping stops, holds, turns and waits. Only
    // the steering is updated; pedals and handbrake stay as the last step left them.
    for (size_t i = route_.size(); i-- > 0;) {
      const RouteStep& r = route_[i];
      if (r.kind != RouteStep::kGo && r.kind != RouteStep::kBack) continue;
      engine::Transform* t = car.transform();
      const engine::Vec3 p = t->position(), f = t->forward();
      const bool back = r.kind == RouteStep::kBack;
      engine::Vec3 travel = back ? engine::Vec3{-f.x, -f.y, -f.z} : f;
      const float angle = SignedAngle(travel, r.x - p.x, r.z - p.z);
      in_.Steer((back ? -angle : angle) / 25.0f);
      return;
    }
  }

  const std::string& error() const { return error_; }
  size_t step() const { return step_; }

 private:
  // Releases both pedals and pulls the handbrake, leaving the steering as it is, and tells whether
  // the car already stands. It takes many frames to finish, so callers repeat it each frame.
  bool Stop() {
    pushing_ = braking_ = false;
    in_.Throttle(false);
    in_.Brake(false);
    in_.Handbrake(true);
    return std::fabs(Speed()) < 0.3f;
  }
  float Speed() const {
    engine::GameObject* car = game::Toolbox::GameplayScript()->PlayerObject();
    auto* c = car ? car->GetComponent<engine::VehicleController>() : nullptr;
    return c ? c->CurrentSpeed() : 0;
  }
  // Clears what was remembered for the finished step, so that two waits in a row each watch for
  // their own closing or approach. The pedal flags are kept, so the throttle can stay down across
  // waypoints. Returns true to let Step return it directly.
  bool Next() {
    ++step_;
    stepFrames_ = 0;
    sawClosed_ = sawNear_ = false;
    // Starts out huge so that the first distance measured can never pass for an obstacle moving
    // away.
    lastDistance_ = 1e9f;
    return true;
  }
  bool Fail(const std::string& why) {
    error_ = why;
    return false;
  }

  engine::Engine& eng_;
  Inputs& in_;
  std::vector<RouteStep> route_;
  double fps_;
  size_t step_ = 0;
  long stepFrames_ = 0;
  engine::Vec3 last_{};
  bool sawClosed_ = false, sawNear_ = false;
  bool pushing_ = false, braking_ = false;
  int turnSign_ = 1;
  float lastDistance_ = 1e9f;
  std::string error_;
};

/// The obstacle whose object stands nearest the car: most likely the one it struck.
std::string NearestObstacle(engine::Engine& eng, engine::Vec3 p) {
  std::string best;
  float bestDistance = 1e9f;
  for (engine::GameObject* go : eng.AllObjects()) {
    // Inactive objects are left out, since they cannot be what the car struck. With no active
    // obstacle the result is an empty name.
    if (go->tag != "Obstacle" || !go->activeInHierarchy()) continue;
    const engine::Vec3 q = go->transform()->position();
    const float d = std::hypot(q.x - p.x, q.z - p.z);
    if (d < bestDistance) bestDistance = d, best = go->name;
  }
  return best;
}

// Gives an empty directory of its own to each purpose and process; what an earlier process with
// the same id left there is removed first. The caller deletes it.
std::string TempData(const char* what) {
  fs::path dir = fs::temp_directory_path() /
                 ("vh-drive-" + std::string(what) + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

/// Drives the level along the route; the script on success, empty and `error` otherwise.
std::string Record(const game::AppOptions& o, const std::vector<RouteStep>& route,
                   std::string* error) {
  game::RegisterAllTypes();
  engine::EngineConfig config;
  config.assetsDir = o.assetsDir;
  config.dataDir = o.dataDir;
  config.headless = true;
  config.seed = o.seed;
  engine::Engine eng(config);
  game::InstallGameSystems(eng);
  if (!eng.scenes().LoadBuildList(error)) return {};
  // Level and mode are passed through statics, so they have to be set before scene 0 loads.
  game::GameManager::directStartLevel = o.level;
  game::GameManager::directStartMode = o.mode;
  if (!eng.scenes().LoadScene(0, error)) return {};
  eng.SetFocus(true);

  Inputs in(eng);
  in.Line("# The reference drive of level " + std::to_string(o.level) +
          ", written by vh-drive-record from its route: record it again after changing the level.");
  const double dt = 1.0 / o.fps;
  // Counted in frames from the start of the recording, set-up included: at 60 frames a second it
  // is 17400.
  const long limit = static_cast<long>(o.fps * 290);  // inside the five-minute timer
  long frame = 0;
  // All time passes through here, which keeps the script's frame count in step with the engine.
  // Inputs must be set before the call, so that they are written ahead of the frames they act on.
  auto tick = [&] {
    eng.Tick(dt);
    in.Frame();
    ++frame;
  };
  // Set-up has built the level and the car.
  while (!engine::FindActive(eng, ":LevelHandler")) {
    if (frame > o.fps * 60) return *error = "the level never set up", std::string();
    tick();
  }
  // Set-up frames are replaced by the "until" step below. Left in, they would be written in front
  // of it, and playback would wait for set-up twice.
  in.Discard();
  in.Line("until :LevelHandler 60");
  game::GameplayScript* run = game::Toolbox::GameplayScript();
  if (!run || !run->PlayerObject()) return *error = "no car after set-up", std::string();
  // The steering-wheel layout: the wheel's axis steers.
  std::string why;
  engine::GameObject* layout = engine::FindWidget(eng, "@Press_ControlChange", &why);
  if (!layout || !engine::ClickWidget(*layout, &why)) return *error = why, std::string();
  in.Line("click @Press_ControlChange");

  Pilot pilot(eng, in, route, o.fps);
  pilot.Start(*run->PlayerObject());
  // Frame on which the route ran out, or -1 while it is still being driven.
  long done = -1;
  while (!run->levelCompleted) {
    // Completion is tested first by the loop, so a run flagged both completed and failed counts as
    // completed.
    if (run->levelFailed) {
      const engine::Vec3 p = run->PlayerObject()->transform()->position();
      std::ostringstream s;
      s << "the run failed at route step " << pilot.step() << ", the car at (" << p.x << ", " << p.z
        << ") heading " << run->PlayerObject()->transform()->eulerAngles().y << ", near "
        << NearestObstacle(eng, p);
      return *error = s.str(), std::string();
    }
    if (frame > limit) {
      const engine::Vec3 p = run->PlayerObject()->transform()->position();
      std::ostringstream s;
      s << "not completed inside the timer: route step " << pilot.step() << ", the car at (" << p.x
        << ", " << p.z << ")";
      return *error = s.str(), std::string();
    }
    if (!pilot.Step(*run->PlayerObject())) {
      if (!pilot.error().empty()) return *error = pilot.error(), std::string();
      if (done < 0) done = frame;
      // After the last step the car gets 8 more seconds to set off the finish, 480 frames at 60 a
      // second, before the route is judged to end short of it.
      if (frame - done > o.fps * 8) {
        const engine::Vec3 p = run->PlayerObject()->transform()->position();
        std::ostringstream s;
        s << "the route ends with the car at (" << p.x << ", " << p.z << ") outside the finish";
        return *error = s.str(), std::string();
      }
      pilot.Creep(*run->PlayerObject());
    }
    tick();
  }
  std::printf("level %d completed after %.1f s of driving\n", o.level, frame / o.fps);
  in.Line("until LevelComplete 5");
  return in.Text();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: vh-drive-record LEVEL [--route FILE] [--out FILE] [--fps N] "
                 "[--assets DIR]\n";
    return 1;
  }
  game::AppOptions o;
  o.headless = true;
  o.level = std::atoi(argv[1]);
  o.assetsDir = VH_ASSETS_DIR;
  const std::string drives = VH_DRIVES_DIR;
  std::string route = drives + "/" + argv[1] + ".route.json";
  std::string out = drives + "/" + argv[1] + ".txt";
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--route")
      route = v;
    else if (a == "--out")
      out = v;
    else if (a == "--fps")
      o.fps = std::atof(v.c_str());
    else if (a == "--assets")
      o.assetsDir = v;
    else {
      std::cerr << "vh-drive-record: unknown option '" << a << "'\n";
      return 1;
    }
  }
  std::vector<RouteStep> steps;
  std::string error;
  if (!ReadRoute(route, steps, &error)) {
    std::cerr << "vh-drive-record: " << error << "\n";
    return 1;
  }
  // Recording and playback each get a fresh data directory, so nothing saved by the first run can
  // change the second.
  o.dataDir = TempData("record");
  std::string script = Record(o, steps, &error);
  // Runs before the result is looked at, so the directory goes away after a failed recording too.
  fs::remove_all(o.dataDir);
  // A successful script has at least its heading line, so empty text can only mean failure.
  if (script.empty()) {
    std::cerr << "vh-drive-record: level " << o.level << ": " << error << "\n";
    return 1;
  }
  // The unnamed stream closes at the end of this statement, so the whole script is on disk before
  // playback reads it. A script that then fails playback stays there.
  std::ofstream(out) << script;
  // Played back as CI plays it.
  o.script = out;
  o.dataDir = TempData("replay");
  // Hides the playback's standard output for the rest of the process; the tool's own messages
  // after this point go to stderr.
  std::freopen("/dev/null", "w", stdout);
  const int rc = game::RunApp(o);
  fs::remove_all(o.dataDir);
  if (rc != 0) {
    std::cerr << "vh-drive-record: level " << o.level << ": " << out
              << " does not complete when played back (exit " << rc << ")\n";
    return 1;
  }
  std::cerr << "vh-drive-record: level " << o.level << ": wrote " << out << "\n";
  return 0;
}
