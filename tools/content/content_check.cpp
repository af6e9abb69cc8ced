/*
 * Tries a game's assets folder in a real headless engine and returns the faults it meets as
 * sorted, distinct problems. A Checker serves one run: scenes come first, because the start
 * scene's record gives the level and vehicle counts that later steps use. Then the resource files
 * are built, the numbered paths are resolved, and each level is measured with its game scene and
 * car, using boxes taken from the colliders of inactive objects. The last step alone plays a
 * scene, to call the screen factory. All steps gather their findings in problems_.
 */
#include "tools/content/content_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include <unistd.h>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/content_count.h"
#include "core/game_manager.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "level/level_data.h"
#include "level/level_handler.h"
#include "level/levels_manager.h"
#include "platform/engine/data_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/game_object.h"
#include "platform/engine/parsed_file.h"
#include "platform/engine/registry.h"
#include "platform/engine/resources.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/db.h"

namespace content {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;

std::string Problem::Line() const {
  // An empty place is left out together with its colon, as in "build.json: missing".
  std::string out = file;
  if (!place.empty()) out += ": " + place;
  return out + ": " + what;
}

namespace {

// Geometry ---------------------------------------------------------------------------------

/// An oriented box in world space.
struct Box {
  Vec3 centre;
  Vec3 axis[3];
  // Half the size along each of the three axes, in the same order, and never negative when made by
  // MakeBox.
  Vec3 half;
  // The object whose collider this is, used to name it in a message and to read its tag.
  const GameObject* owner = nullptr;
};

Box MakeBox(Vec3 centre, Quat rotation, Vec3 half) {
  Box b;
  b.centre = centre;
  b.axis[0] = rotation * Vec3::Right();
  b.axis[1] = rotation * Vec3::Up();
  b.axis[2] = rotation * Vec3::Forward();
  // A mirrored object has a negative scale and so a negative half size. A box is symmetric about
  // its centre, so dropping the sign describes the same box, while keeping it would shrink the
  // sums in Overlap.
  b.half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
  return b;
}

float Comp(Vec3 v, int i) {
  return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

/// Separating-axis test; boxes that only touch within `margin` do not count.
bool Overlap(const Box& a, const Box& b, float margin = 0.01f) {
  std::vector<Vec3> axes;
  // Two boxes are apart exactly when some axis separates them, and 15 candidates are enough: three
  // face directions of each box and the nine cross products of their edges.
  for (int i = 0; i < 3; ++i) axes.push_back(a.axis[i]), axes.push_back(b.axis[i]);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) axes.push_back(Cross(a.axis[i], b.axis[j]));
  const Vec3 d = b.centre - a.centre;
  for (Vec3 n : axes) {
    float len = n.Length();
    // Parallel edges give a cross product of nearly zero length, which has no direction to test.
    // The face axes already cover that case.
    if (len < 1e-5f) continue;
    // Unit length makes the distances below, and so the margin, real world distances.
    n = n * (1.0f / len);
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      // Sums how far each box reaches from its centre along n.
      ra += Comp(a.half, i) * std::fabs(Dot(a.axis[i], n));
      rb += Comp(b.half, i) * std::fabs(Dot(b.axis[i], n));
    }
    // One axis with a gap settles it. Two boxes reaching 1 each with centres 1.995 apart pass as
    // separate, since 1.995 is at least 2 - 0.01.
    if (std::fabs(Dot(d, n)) >= ra + rb - margin) return false;
  }
  return true;
}

/// The height where a ray straight down from `from` first meets the box, if it does.
std::optional<float> DownHit(const Box& b, Vec3 from, float length) {
  // Cuts the ray against the box's three pairs of faces and keeps the stretch that lies between
  // all of them. For a level box at height 0 with half height 0.5, a ray from height 2 enters at t
  // = 1.5 and leaves at 2.5, so the result is 2 - 1.5 = 0.5.
  Vec3 o = from - b.centre, dir{0, -1, 0};
  // Starting at 0 means that a ray beginning inside the box hits at once, at the height of `from`
  // and not at the box's top.
  float tmin = 0, tmax = length;
  for (int i = 0; i < 3; ++i) {
    float p = Dot(b.axis[i], o), q = Dot(b.axis[i], dir), h = Comp(b.half, i);
    // The ray runs along this pair of faces and can never cross them: it is either between them
    // for its whole length or misses the box. Dividing by q would also blow up here.
    if (std::fabs(q) < 1e-7f) {
      if (std::fabs(p) > h) return std::nullopt;
      continue;
    }
    float t1 = (-h - p) / q, t2 = (h - p) / q;
    // Which face is met first depends on the sign of q, so the two distances are put in order.
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  return from.y - tmin;
}

Box Moved(const Box& local, Vec3 position, Quat rotation) {
  Box b = local;
  // Turns and shifts the box only; `half` stays as it was because no scale is involved.
  b.centre = position + rotation * local.centre;
  for (Vec3& a : b.axis) a = rotation * a;
  return b;
}

// The world ----------------------------------------------------------------------------------

struct Place {
  // The file is relative to the assets folder when it lies inside it; the pointer is the object's
  // place in that file's JSON.
  std::string file, pointer;
};

struct Collected {
  // Split by isTrigger: solids can carry or block the car, triggers are only tested for being
  // reached.
  std::vector<Box> solids, triggers;
};

// Meant for one Run: levels_, vehicles_, places_ and problems_ build up across the steps and are
// not reset.
class Checker {
 public:
  // Rel and Report strip this folder from paths by comparing text, so it is stored absolute and in
  // normal form.
  explicit Checker(std::string assetsDir) : assets_(fs::absolute(assetsDir).lexically_normal()) {}

  std::vector<Problem> Run() {
    // Without a folder or a build list there is nothing to load, so both cases return their single
    // problem before an engine or a data folder is made.
    if (!fs::is_directory(assets_)) return {{assets_.string(), "", "no such assets folder"}};
    if (!fs::exists(assets_ / "build.json")) return {{"build.json", "", "missing"}};
    // The process id keeps two checks running at the same time out of each other's data folder.
    dataDir_ = fs::temp_directory_path() / ("vh-content-" + std::to_string(::getpid()));
    fs::create_directories(dataDir_);
    // The registry has to know the component types before any file that names them is built.
    engine::RegisterEngineTypes();
    game::RegisterAllTypes();
    engine::EngineConfig config;
    config.assetsDir = assets_.string();
    config.dataDir = dataDir_.string();
    config.headless = true;
    config.seed = 1;
    eng_ = std::make_unique<engine::Engine>(config);
    game::InstallGameSystems(*eng_);
    // Keeps only error lines. CheckScreenFactory reads them; the other steps get their errors
    // through string arguments.
    eng_->log().AddSink([this](const engine::LogLine& l) {
      if (l.level == engine::LogLevel::Error) errors_.push_back(l.text);
    });
    std::string error;
    if (!eng_->scenes().LoadBuildList(&error)) Report(error, "build.json");
    eng_->scenes().CreateEmptyScene("content-check", -1);

    // CheckScenes must be first, as it fills levels_ and vehicles_ for the path and level checks.
    // The screen factory is last because it loads and ticks the start scene, while the steps
    // before it need objects that have not woken up.
    CheckScenes();
    CheckResourceFiles();
    CheckRecordPaths();
    // Levels past the record's end are checked too: a later record may reach them.
    const int levels = std::max(levels_, game::LevelCount((assets_ / "Resources").string()));
    for (int n = 0; n < levels; ++n) CheckLevelPlaces(n);
    CheckScreenFactory();

    // Destroyed before its data folder is removed, so the engine does not shut down over a folder
    // that is gone.
    eng_.reset();
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
    // Sorting gives a stable report and puts equal problems side by side, which std::unique needs.
    // Repeats do occur: one missing screen may be logged in several frames.
    std::sort(problems_.begin(), problems_.end(), [](const Problem& a, const Problem& b) {
      return std::tie(a.file, a.place, a.what) < std::tie(b.file, b.place, b.what);
    });
    problems_.erase(std::unique(problems_.begin(), problems_.end(),
                                [](const Problem& a, const Problem& b) {
                                  return a.file == b.file && a.place == b.place && a.what == b.what;
                                }),
                    problems_.end());
    return problems_;
  }

 private:
  std::string Rel(const std::string& path) const {
    fs::path p = fs::path(path).lexically_normal();
    std::string s = p.string(), root = assets_.string() + "/";
    // A path outside the assets folder is returned whole.
    return s.rfind(root, 0) == 0 ? s.substr(root.size()) : s;
  }

  /// An engine error line "FILE: /pointer: what" (or "FILE:line:col: what") as a problem.
  void Report(const std::string& line, const std::string& fallbackFile) {
    std::string text = line;
    const std::string root = assets_.string() + "/";
    if (text.rfind(root, 0) == 0) text = text.substr(root.size());
    Problem p;
    // The text before the first ": " is taken for a file only if it contains ".json".
    // "Scenes/A.json: /objects/0: bad" becomes file "Scenes/A.json", place "/objects/0" and what
    // "bad".
    size_t colon = text.find(": ");
    std::string head = colon == std::string::npos ? "" : text.substr(0, colon);
    if (!head.empty() && head.find(".json") != std::string::npos) {
      p.file = Rel(head);
      // In "A.json:12:5" the match is at 1, so the place starts at 1 + 6 and is "12:5", while the
      // file keeps 1 + 5 characters, "A.json".
      size_t lc = p.file.find(".json:");  // a syntax error's line and column
      if (lc != std::string::npos) {
        p.place = p.file.substr(lc + 6);
        p.file = p.file.substr(0, lc + 5);
      }
      std::string rest = text.substr(colon + 2);
      // A leading slash marks a JSON pointer. If no ": " follows it, the whole rest becomes the
      // place and `what` is left empty.
      if (!rest.empty() && rest[0] == '/') {
        size_t end = rest.find(": ");
        p.place = rest.substr(0, end);
        rest = end == std::string::npos ? "" : rest.substr(end + 2);
      }
      p.what = rest;
    } else {
      // The line names no file, so it is charged to the file the caller was working on.
      p.file = fallbackFile;
      p.what = text;
    }
    problems_.push_back(std::move(p));
  }
  void Add(std::string file, std::string place, std::string what) {
    problems_.push_back({std::move(file), std::move(place), std::move(what)});
  }

  /// Builds a file's objects under an inactive holder: every field, asset and reference is
  /// resolved, no behaviour wakes up.
  GameObject* BuildInactive(const engine::ParsedFile& file, std::vector<GameObject*>& roots,
                            std::string* error, engine::Transform* under = nullptr) {
    // Returns null on failure, otherwise the holder or, when `under` is given, the object of that
    // transform. A caller that passes `under` must make sure it already sits below an inactive
    // object. Holders are not destroyed here; they stay in the engine until Run ends it.
    GameObject* holder = nullptr;
    if (!under) {
      holder = eng_->CreateGameObject("ContentCheck");
      // Must come before BuildObjects, or the new objects' behaviours could wake up as they are
      // made.
      holder->SetActive(false);
      under = holder->transform();
    }
    if (!engine::BuildObjects(file, nullptr, under, roots, error)) return nullptr;
    return holder ? holder : under->gameObject();
  }

  void Walk(const engine::ParsedObject& po, GameObject* go, const std::string& file) {
    // Remembers where the object was written, so that a later message can point at it.
    places_[go] = {file, po.pointer};
    engine::Transform* t = go->transform();
    // Parsed and built children can be paired by index only when the file lists them itself and
    // the counts agree. A template instance brings children that this file does not list.
    if (po.templatePath.empty() && static_cast<int>(po.children.size()) == t->childCount()) {
      for (size_t i = 0; i < po.children.size(); ++i)
        Walk(po.children[i], t->GetChild(static_cast<int>(i))->gameObject(), file);
      return;
    }
    // A nested template: its objects are named by the place of the instance.
    std::vector<engine::Transform*> stack(t->children().begin(), t->children().end());
    // Visits all descendants with a stack of its own. Each gets the instance's pointer, the
    // nearest place in this file that a reader can open.
    while (!stack.empty()) {
      engine::Transform* c = stack.back();
      stack.pop_back();
      places_.emplace(c->gameObject(), Place{file, po.pointer});
      stack.insert(stack.end(), c->children().begin(), c->children().end());
    }
  }
  void WalkFile(const engine::ParsedFile& parsed, const std::vector<GameObject*>& roots) {
    const std::string file = Rel(parsed.path);
    // Stops at the shorter list, so an uneven pair of lists cannot be read past its end.
    for (size_t i = 0; i < roots.size() && i < parsed.roots.size(); ++i)
      Walk(parsed.roots[i], roots[i], file);
  }
  std::string Where(const GameObject* go) const {
    auto it = places_.find(go);
    std::string name = "'" + go->name + "'";
    // An object that was never walked is still named, only without its place.
    if (it == places_.end()) return name;
    return name + " (" + it->second.file + " " + it->second.pointer + ")";
  }

  // 1. Scenes ---------------------------------------------------------------------------------

  std::shared_ptr<engine::ParsedFile> ParseScene(int index, std::string* error) {
    const auto& list = eng_->scenes().buildList();
    // An index outside the build list gives null and leaves `error` untouched, so callers must
    // allow for an empty text.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return engine::ParseDataFile((assets_ / (list[index] + ".json")).string(), error);
  }

  void CheckScenes() {
    const auto& list = eng_->scenes().buildList();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
      std::string error;
      auto parsed = ParseScene(i, &error);
      std::vector<GameObject*> roots;
      GameObject* holder = parsed ? BuildInactive(*parsed, roots, &error) : nullptr;
      if (!holder) {
        // A failed scene is reported and the loop goes on, so one run shows the faults of all
        // scenes.
        Report(error.empty() ? "does not load" : error, "Scenes/" + list[i] + ".json");
        continue;
      }
      // Build index 0 is the start scene, whose DB holds the default record.
      if (i == 0) ReadDefaultRecord(holder, Rel(parsed->path));
    }
  }

  void ReadDefaultRecord(GameObject* holder, const std::string& file) {
    std::vector<game::DB*> dbs;
    // The holder is inactive, so the search has to include inactive objects.
    holder->GetComponentsInChildren<game::DB>(dbs, true);
    if (dbs.empty()) {
      Add(file, "", "the start scene has no DB, so no default record");
      return;
    }
    const game::Prefs& p = dbs[0]->prefs;
    // The modes may unlock different numbers of levels, and the largest counts: lists of 4 and 6
    // give levels_ = 6. Null modes and null lists are passed over.
    if (p.GameMode())
      for (const auto& mode : *p.GameMode())
        if (mode && mode->LevelUnlocked())
          levels_ = std::max(levels_, static_cast<int>(mode->LevelUnlocked()->size()));
    if (p.PlayerObjectBought()) vehicles_ = static_cast<int>(p.PlayerObjectBought()->size());
    recordFile_ = file;
  }

  // 2. Every template and data asset ---------------------------------------------------------

  // "X.sprite.json" beside "X.png" holds the picture's borders; the sprite loader reads it.
  static bool IsSpriteMeta(const fs::path& f) {
    const std::string name = f.filename().string();
    // ".sprite.json" has 12 characters; the size must be greater, so there is a name in front of
    // it.
    return name.size() > 12 && name.compare(name.size() - 12, 12, ".sprite.json") == 0;
  }

  void CheckResourceFiles() {
    const fs::path root = assets_ / "Resources";
    if (!fs::is_directory(root)) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file() && e.path().extension() == ".json" && !IsSpriteMeta(e.path()))
        files.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes each run load the files in the same
    // one.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      // Turns a file into the path the game loads it by: "Resources/Menues/Pause.json" becomes
      // "Menues/Pause".
      std::string path = fs::relative(f, root).replace_extension().generic_string();
      std::string error;
      // Asks for the base type, because the kind of asset in the file is not known yet.
      auto asset = eng_->resources().TryLoad(path, typeid(engine::Asset), &error);
      if (!asset) {
        Report(error, Rel(f.string()));
        continue;
      }
      // A template is built as well as loaded, which brings out faults in its fields and
      // references. Other assets are done once they load.
      if (auto tpl = std::dynamic_pointer_cast<engine::Template>(asset)) {
        std::vector<GameObject*> roots;
        if (!BuildInactive(*tpl->file, roots, &error)) Report(error, Rel(f.string()));
      }
    }
  }

  // 3. The paths the game forms ----------------------------------------------------------------

  bool Resolves(const std::string& path, std::type_index type) {
    return eng_->resources().TryLoad(path, type, nullptr) != nullptr;
  }

  void CheckRecordPaths() {
    const std::string res = "Resources/";
    const std::string record = " (the default record in " + recordFile_ + " has ";
    // Levels and vehicles are numbered from 0, so a record with 6 levels needs the files 0 to 5.
    // With no record both counts are 0 and nothing is demanded.
    for (int n = 0; n < levels_; ++n) {
      const std::string num = std::to_string(n);
      const std::string why = record + std::to_string(levels_) + " levels)";
      if (!Resolves("Templates/LevelsScriptables/" + num, typeid(game::LevelData)))
        Add(res + "Templates/LevelsScriptables/" + num + ".json", "", "missing level data" + why);
      if (!Resolves("Templates/Levels/" + num, typeid(engine::Template)))
        Add(res + "Templates/Levels/" + num + ".json", "", "missing level template" + why);
    }
    for (int n = 0; n < vehicles_; ++n) {
      const std::string num = std::to_string(n);
      const std::string why = record + std::to_string(vehicles_) + " vehicles)";
      if (!Resolves("Templates/PlayerObj/" + num, typeid(engine::Template)))
        Add(res + "Templates/PlayerObj/" + num + ".json", "", "missing vehicle template" + why);
      if (!Resolves("Templates/PlayerObjScriptables/" + num, typeid(engine::DataAsset)))
        Add(res + "Templates/PlayerObjScriptables/" + num + ".json", "",
            "missing vehicle data" + why);
    }
  }

  // 4. Spawn points and finish triggers ------------------------------------------------------

  static bool ActiveUnder(const GameObject* go, const GameObject* holder, const GameObject* env) {
    // Climbs towards the holder and stops before it, since the holder is itself inactive and would
    // rule out everything. `env` is let through although it may be switched off in the scene file,
    // because the level being checked uses that environment. A switched-off child inside it still
    // counts as off.
    for (const engine::Transform* t = go->transform(); t && t->gameObject() != holder;
         t = t->parent()) {
      if (!t->gameObject()->activeSelf() && t->gameObject() != env) return false;
    }
    return true;
  }

  Collected Colliders(GameObject* holder, const GameObject* env) {
    Collected out;
    std::vector<engine::Collider*> all;
    holder->GetComponentsInChildren<engine::Collider>(all, true);
    for (engine::Collider* c : all) {
      GameObject* go = c->gameObject();
      if (!c->enabled() || !ActiveUnder(go, holder, env)) continue;
      engine::Transform* t = go->transform();
      Vec3 s = t->lossyScale();
      Vec3 half;
      if (auto* b = dynamic_cast<engine::BoxCollider*>(c)) {
        // Size times world scale, halved: a size of 2 at scale 3 gives 3. MakeBox takes care of
        // negative scales.
        half = {b->size.x * s.x / 2, b->size.y * s.y / 2, b->size.z * s.z / 2};
      } else if (auto* sp = dynamic_cast<engine::SphereCollider*>(c)) {
        // The sphere is scaled by its largest axis and then stands in as the cube around it, so
        // near the corners it reaches further than the real sphere.
        float r = sp->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        half = {r, r, r};
      } else {
        // Other collider shapes are left out, so ground or walls made of them do not count in the
        // level checks.
        continue;
      }
      // The collider's centre is local to its object and may be off its origin, so it goes through
      // the full transform.
      Box box = MakeBox(t->TransformPoint(c->center), t->rotation(), half);
      box.owner = go;
      (c->isTrigger ? out.triggers : out.solids).push_back(box);
    }
    return out;
  }

  struct Car {
    std::string name;
    std::vector<Box> solids, sensors;  // in the car's frame
    // Wheel positions from the controller's settings, relative to the car.
    std::vector<Vec3> wheels;
  };

  std::optional<Car> LoadCar(int n) {
    // Builds the vehicle under a new holder that is never moved, so the world boxes of its
    // colliders serve as boxes in the car's own frame. Placed later carries them to a spawn point
    // or finish.
    auto tpl = eng_->resources().TryLoad("Templates/PlayerObj/" + std::to_string(n),
                                         typeid(engine::Template), nullptr);
    auto t = std::dynamic_pointer_cast<engine::Template>(tpl);
    if (!t) return std::nullopt;
    std::vector<GameObject*> roots;
    std::string error;
    GameObject* holder = BuildInactive(*t->file, roots, &error);
    if (!holder || roots.empty()) return std::nullopt;
    Car car;
    car.name = roots[0]->name;
    Collected c = Colliders(holder, nullptr);
    car.solids = c.solids;
    car.sensors = c.triggers;
    // Without a controller the wheel list stays empty, and the spawn check then has no wheel to
    // look under.
    if (auto* vc = roots[0]->GetComponent<engine::VehicleController>())
      for (const auto& w : vc->settings.wheels) car.wheels.push_back(w.position);
    return car;
  }

  std::optional<float> GroundBelow(const Collected& world, Vec3 at, float above, float depth) {
    // Looks from `above` over the point down to `depth` below it and keeps the highest hit, the
    // surface a wheel would meet first. With 1 and 1.5 at height 0, the ray runs from 1 down to
    // -1.5.
    std::optional<float> best;
    for (const Box& b : world.solids) {
      auto h = DownHit(b, {at.x, at.y + above, at.z}, above + depth);
      if (h && (!best || *h > *best)) best = h;
    }
    return best;
  }

  static const GameObject* FirstOverlap(const std::vector<Box>& boxes, const std::vector<Box>& in) {
    // Returns the owner of the box from `in`, the obstacle and not the car, or null when all are
    // clear. Overlap's default margin forgives light contact.
    for (const Box& b : boxes)
      for (const Box& o : in)
        if (Overlap(b, o)) return o.owner;
    return nullptr;
  }

  static std::vector<Box> Placed(const std::vector<Box>& local, Vec3 at, Quat rot) {
    std::vector<Box> out;
    for (const Box& b : local) out.push_back(Moved(b, at, rot));
    return out;
  }

  static Quat Yaw(Quat q) {
    // Keeps only the compass direction and drops pitch and roll: a forward of (1, 0, 0) gives
    // atan2(1, 0), a yaw of 90 degrees. A forward that points straight up or down gives 0.
    Vec3 f = q * Vec3::Forward();
    return Quat::Euler({0, std::atan2(f.x, f.z) * engine::kRad2Deg, 0});
  }

  void CheckLevelPlaces(int n) {
    // Puts the game scene, the level and the car together as play would, then measures. Each part
    // needs the ones before it, so the first that is missing ends the check of this level.
    const std::string num = std::to_string(n);
    const std::string dataFile = "Resources/Templates/LevelsScriptables/" + num + ".json";
    const std::string levelFile = "Resources/Templates/Levels/" + num + ".json";
    auto data = std::dynamic_pointer_cast<game::LevelData>(eng_->resources().TryLoad(
        "Templates/LevelsScriptables/" + num, typeid(game::LevelData), nullptr));
    auto level = std::dynamic_pointer_cast<engine::Template>(
        eng_->resources().TryLoad("Templates/Levels/" + num, typeid(engine::Template), nullptr));
    if (!data || !level) return;  // reported with the paths
    // Scenes 3, 4 and 5 are taken as given; any other number means scene 2, so a value of 7 is
    // checked against scene 2.
    const int sceneIndex =
        data->levelGameScene >= 3 && data->levelGameScene <= 5 ? data->levelGameScene : 2;
    std::string error;
    auto scene = ParseScene(sceneIndex, &error);
    if (!scene) {
      Add(dataFile, "/levelGameScene",
          "game scene " + std::to_string(sceneIndex) + " is not in build.json or does not load");
      return;
    }
    std::optional<Car> car;
    // Using at least 1 lets vehicle 0 be tried even when no record was read. The range is tested
    // first, so LoadCar runs only for a number that passes it.
    if (data->carNumber < 0 || data->carNumber >= std::max(vehicles_, 1) ||
        !(car = LoadCar(data->carNumber))) {
      Add(dataFile, "/carNumber",
          "no vehicle template Templates/PlayerObj/" + std::to_string(data->carNumber));
      return;
    }
    std::vector<GameObject*> sceneRoots;
    GameObject* holder = BuildInactive(*scene, sceneRoots, &error);
    if (!holder) return;  // reported with the scenes
    WalkFile(*scene, sceneRoots);
    std::vector<game::LevelsManager*> managers;
    holder->GetComponentsInChildren<game::LevelsManager>(managers, true);
    if (managers.empty()) {
      Add(Rel(scene->path), "", "game scene has no LevelsManager (level " + num + " plays here)");
      return;
    }
    std::vector<game::GameplayScript*> runs;
    holder->GetComponentsInChildren<game::GameplayScript>(runs, true);
    // Stays null when the scene has no GameplayScript; then no switched-off object is let through.
    const GameObject* env = nullptr;
    if (!runs.empty()) {
      const auto& envs = runs[0]->environments;
      if (data->envNumber < 0 || data->envNumber >= static_cast<int>(envs.size())) {
        Add(dataFile, "/envNumber",
            "no environment " + std::to_string(data->envNumber) + " in " + Rel(scene->path));
        return;
      }
      env = envs[data->envNumber].get();
    }
    std::vector<GameObject*> levelRoots;
    // The level goes under the LevelsManager, inside the inactive holder, so it takes on that
    // object's position and stays asleep. A failure here was already reported with the resource
    // files.
    if (!BuildInactive(*level->file, levelRoots, &error, managers[0]->transform())) return;
    WalkFile(*level->file, levelRoots);
    auto* handler =
        levelRoots.empty() ? nullptr : levelRoots[0]->GetComponent<game::LevelHandler>();
    engine::Transform* spawn = handler ? handler->playerSpawnPoint.get() : nullptr;
    if (!spawn) {
      Add(levelFile, "/root", "no LevelHandler with a playerSpawnPoint");
      return;
    }
    // Collected after the level is in place, so ground from the scene and obstacles from the level
    // are in one list.
    const Collected world = Colliders(holder, env);
    // Looks the object up with count first, because operator[] alone would insert an empty place
    // for an unknown one.
    const std::string spawnPlace =
        places_.count(spawn->gameObject()) ? places_[spawn->gameObject()].pointer : "/root";

    // The spawn point: ground under every wheel, nothing solid in the car's way.
    const Vec3 at = spawn->position();
    const Quat rot = spawn->rotation();
    // A spawn point may float a little (the car drops onto its wheels) but not sink.
    std::string noGround, offGround;
    // Builds lists such as "0, 2", which Wheels later puts into words.
    auto note = [](std::string& list, size_t wheel) {
      list += (list.empty() ? "" : ", ") + std::to_string(wheel);
    };
    for (size_t w = 0; w < car->wheels.size(); ++w) {
      // Uses the wheel's offset across and along the car but not its height, because the ground is
      // compared with the spawn point itself.
      Vec3 p = at + rot * Vec3{car->wheels[w].x, 0, car->wheels[w].z};
      // The ray covers more than the accepted range, so ground at a wrong height can be told from
      // none at all. For a spawn point at height 2, ground from 1.4 to 2.05 passes, other hits
      // between 0.5 and 3 are off, and beyond that there is no ground.
      auto ground = GroundBelow(world, p, 1.0f, 1.5f);
      if (!ground)
        note(noGround, w);
      else if (*ground - at.y > 0.05f || at.y - *ground > 0.6f)
        note(offGround, w);
    }
    if (!noGround.empty())
      Add(levelFile, spawnPlace,
          "spawn point: no ground under " + Wheels(noGround) + " of the " + car->name);
    if (!offGround.empty())
      Add(levelFile, spawnPlace,
          "spawn point: the ground under " + Wheels(offGround) + " of the " + car->name +
              " is not between 0.6 m below and 0.05 m above the spawn point");
    // The car is lifted by 0.03 so that resting on the ground is not taken for standing inside it.
    if (const GameObject* hit =
            FirstOverlap(Placed(car->solids, at + Vec3{0, 0.03f, 0}, rot), world.solids))
      Add(levelFile, spawnPlace, "spawn point: the " + car->name + " stands inside " + Where(hit));

    // The finish triggers: the car parked over each one reaches it with its sensor and stands
    // clear of everything solid.
    int finishes = 0;
    for (const Box& f : world.triggers) {
      if (!f.owner->CompareTag("finish")) continue;
      // Counted before the tests below, so a faulty trigger brings its own message and not also
      // the one about having none.
      ++finishes;
      const std::string place =
          places_.count(f.owner) ? places_[f.owner].pointer : std::string("/root");
      // The half sizes are never negative, so this catches a size or scale of zero.
      if (f.half.x <= 0.0f || f.half.y <= 0.0f || f.half.z <= 0.0f) {
        Add(levelFile, place, "finish trigger has no room: size " + Size(f));
        continue;
      }
      // The car is parked level, facing the way the trigger's forward axis points.
      Quat heading = Yaw(Quat::LookRotation(f.axis[2], f.axis[1]));
      // Looks down from the trigger's centre, up to 10 units. If the centre lies inside a solid,
      // the ray hits at once and the centre's own height is taken for the ground.
      auto ground = GroundBelow(world, f.centre, 0.0f, 10.0f);
      if (!ground) {
        Add(levelFile, place, "no ground under the finish trigger");
        continue;
      }
      Vec3 parked{f.centre.x, *ground, f.centre.z};
      bool reached = false;
      // Margin 0 lets the slightest overlap count as reached, where the default would ask for 0.01
      // of depth. One sensor is enough.
      for (const Box& s : Placed(car->sensors, parked, heading))
        reached = reached || Overlap(s, f, 0);
      if (!reached)
        Add(levelFile, place,
            "the " + car->name +
                "'s finish sensor does not reach this finish trigger when parked "
                "under it");
      if (const GameObject* hit =
              FirstOverlap(Placed(car->solids, parked + Vec3{0, 0.03f, 0}, heading), world.solids))
        Add(levelFile, place,
            "the " + car->name + " parked over the finish stands inside " + Where(hit));
    }
    if (finishes == 0) Add(levelFile, "/root", "no trigger tagged \"finish\"");
  }

  static std::string Wheels(const std::string& list) {
    // A comma in the list means more than one wheel.
    return (list.find(',') == std::string::npos ? "wheel " : "wheels ") + list;
  }

  static std::string Size(const Box& b) {
    // Doubles the half size back to the full one and cuts the text to five characters, so a half
    // size of 1.25 reads "2.500".
    auto f = [](float v) { return std::to_string(2 * v).substr(0, 5); };
    return f(b.half.x) + " x " + f(b.half.y) + " x " + f(b.half.z);
  }

  // 5. The screen factory ----------------------------------------------------------------------

  void CheckScreenFactory() {
    const engine::TypeInfo* type = engine::Registry::Get().Find("GameManager");
    if (!type || eng_->scenes().buildList().empty()) return;
    errors_.clear();
    // This time the start scene is really loaded and its behaviours run. A few frames give them
    // time to publish the GameManager that is asked for next.
    eng_->scenes().LoadScene(0);
    for (int i = 0; i < 3; ++i) eng_->Tick(1.0 / 60);
    game::GameManager* gm = game::Toolbox::GameManager();
    if (!gm) {
      Add(recordFile_, "", "the start scene publishes no GameManager: screens not checked");
      return;
    }
    for (const engine::MethodInfo& m : type->methods) {
      // The screens are found by their registered method names, so a new Instantiate_ method is
      // checked without any change here.
      if (m.name.rfind("Instantiate_", 0) != 0) continue;
      // Cleared for each method, so that an error is charged to the method just called.
      errors_.clear();
      engine::MethodArg arg;
      // Passes a harmless value of the kind the method takes; for other kinds the argument stays
      // as it was constructed.
      switch (m.arg) {
        case engine::ArgKind::Bool:
          arg = engine::MethodArg(false);
          break;
        case engine::ArgKind::Int:
          arg = engine::MethodArg(0);
          break;
        case engine::ArgKind::Float:
          arg = engine::MethodArg(0.0f);
          break;
        case engine::ArgKind::String:
          arg = engine::MethodArg(std::string("check"));
          break;
        default:
          break;
      }
      try {
        engine::Registry::Get().Call(*gm, m.name, arg);
        // 90 frames of 1/30 s are 3 simulated seconds, within which a delayed screen has to show
        // its error.
        for (int i = 0; i < 90; ++i) eng_->Tick(1.0 / 30);  // screens made after a delay too
      } catch (const std::exception&) {
        // A screen that fails once it is made is not what this step looks for.
      }
      for (const std::string& e : errors_) {
        // Cuts the path from between the quotes: "no resource 'Menues/Pause'" gives
        // "Menues/Pause". Error lines without this phrase are ignored.
        const std::string key = "no resource '";
        size_t at = e.find(key);
        if (at == std::string::npos) continue;
        size_t end = e.find('\'', at + key.size());
        std::string path = e.substr(at + key.size(), end - at - key.size());
        Add("Resources/" + path + ".json", "", "missing: GameManager." + m.name + " creates it");
      }
    }
  }

  fs::path assets_, dataDir_;
  std::unique_ptr<engine::Engine> eng_;
  std::vector<std::string> errors_;
  std::vector<Problem> problems_;
  // Filled by WalkFile for the game scenes and levels that are measured, and read only to word
  // messages.
  std::map<const GameObject*, Place> places_;
  // Names the start scene in messages until ReadDefaultRecord sets the file it really read.
  std::string recordFile_ = "Scenes/Start.json";
  int levels_ = 0, vehicles_ = 0;
};

}  // namespace

std::vector<Problem> CheckContent(const std::string& assetsDir) {
  // Each call gets a fresh Checker; an empty result means that none of the steps found a fault.
  return Checker(assetsDir).Run();
}

}  // namespace content
