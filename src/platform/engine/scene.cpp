/*
 * Keeps one active scene and one persistent scene, and swaps the active one for a scene file from
 * the build list. A background load is a small state machine: LoadSceneAsync stores a request,
 * Step parses its file in a later frame and switches scenes in a frame after that. LoadScene does
 * the same work in one call. Both end in Activate, which destroys the old objects before it builds
 * the new ones. Callers follow a background load through the shared operation object, where a
 * non-empty error marks a failure even though isDone is set.
 */
#include "platform/engine/scene.h"

#include "platform/engine/file_read.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/data_file.h"
#include "platform/engine/engine.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  // A Scene that no manager has set up has no engine and reports no roots.
  if (!engine_) return out;
  for (GameObject* go : engine_->AllObjects())
    if (go->scene() == this && !go->transform()->parent()) out.push_back(go);
  return out;
}

SceneManager::SceneManager(Engine& engine, std::string assetsDir)
    : engine_(engine), assetsDir_(std::move(assetsDir)) {
  persistent_ = std::make_unique<Scene>();
  persistent_->name = "DontDestroyOnLoad";
  persistent_->persistent = true;
  persistent_->isLoaded = true;
  persistent_->engine_ = &engine_;
  // An empty scene stands in until the first load, so activeScene() is not null after
  // construction.
  active_ = std::make_unique<Scene>();
  active_->engine_ = &engine_;
  active_->isLoaded = true;
}

SceneManager::~SceneManager() = default;

bool SceneManager::LoadBuildList(std::string* error) {
  std::string path = assetsDir_ + "/build.json";
  std::string text;
  if (FileReadResult read = ReadRegularFile(path, text); !read) {
    if (error) *error = read.error;
    return false;
  }
  try {
    auto j = nlohmann::json::parse(text, nullptr, true, true);
    // Filled aside and moved in at the end: an entry that is not a string throws halfway, and the
    // previous build list then stays intact.
    std::vector<std::string> list;
    for (auto& s : j.at("scenes")) list.push_back(s.get<std::string>());
    buildList_ = std::move(list);
    return true;
  } catch (const std::exception& ex) {
    if (error) *error = path + ": " + ex.what();
    return false;
  }
}

// Accepts the bare file name or the full listed path: "Scenes/Start" is found as "Start" and as
// "Scenes/Start". When two folders hold the same file name, the lower index wins.
int SceneManager::BuildIndexOfName(const std::string& name) const {
  for (size_t i = 0; i < buildList_.size(); ++i) {
    const std::string& p = buildList_[i];
    size_t slash = p.find_last_of('/');
    std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
    if (base == name || p == name) return static_cast<int>(i);
  }
  return -1;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->buildIndex = buildIndex;
  // A bad index yields an operation that is already done, so a routine waiting on it does not
  // hang. A load in progress is left alone.
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    op->error = "Scene with build index " + std::to_string(buildIndex) +
                " couldn't be loaded because it has not been added to the build settings";
    Debug::LogError(op->error);
    op->isDone = true;
    return op;
  }
  // The replaced operation is kept so that Step can complete it for whoever still waits on it.
  // Stage and parsed file start over, even if the earlier request had already been read.
  if (pending_) replaced_.push_back(pending_);
  pending_ = op;
  pendingParsed_.reset();
  pendingStage_ = 1;
  requestFrame_ = engine_.frameCount();
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& sceneName) {
  int index = BuildIndexOfName(sceneName);
  if (index < 0) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->error = "Scene '" + sceneName +
                "' couldn't be loaded because it has not been added to the build settings";
    Debug::LogError(op->error);
    op->isDone = true;
    return op;
  }
  return LoadSceneAsync(index);
}

void SceneManager::Step() {
  // Each stage waits for a later frame than the one before: requested in frame 10, the file is
  // read in 11 and the switch comes in 12 at the earliest.
  if (!pending_ || engine_.frameCount() <= requestFrame_) return;
  auto op = pending_;
  if (pendingStage_ == 1) {
    std::string error;
    pendingParsed_ = ParseDataFile(
        assetsDir_ + "/" + buildList_[static_cast<size_t>(op->buildIndex)] + ".json", &error);
    if (!pendingParsed_) {
      Fail(error);
      return;
    }
    op->progress = SceneLoadOperation::kReadProgress;
    pendingStage_ = 2;
    requestFrame_ = engine_.frameCount();
    return;
  }
  if (!op->allowSceneActivation) return;
  std::string error;
  // The request is cleared before Activate runs, so a LoadSceneAsync made during the switch is
  // stored as a fresh request and is not wiped afterwards.
  auto parsed = pendingParsed_;
  pending_.reset();
  pendingParsed_.reset();
  pendingStage_ = 0;
  if (!Activate(op->buildIndex, parsed, &error)) {
    op->error = error;
    Debug::LogError(error);
  }
  op->progress = 1;
  op->isDone = true;
  // Replaced requests finish together with the one that took their place.
  for (auto& r : replaced_) {
    r->progress = 1;
    r->isDone = true;
  }
  replaced_.clear();
}

// Ends a load whose file could not be read; the active scene is untouched. Needs pending_ to be
// set.
void SceneManager::Fail(const std::string& error) {
  Debug::LogError(error);
  pending_->error = error;
  pending_->isDone = true;
  pending_.reset();
  pendingParsed_.reset();
  pendingStage_ = 0;
}

// The old objects go while their Scene still exists, because they point to it. If building fails,
// the old scene is already gone and the new, possibly incomplete one stays active and counted.
bool SceneManager::Activate(int buildIndex, const std::shared_ptr<ParsedFile>& parsed,
                            std::string* error) {
  Engine::CurrentScope current(engine_);
  engine_.DestroySceneObjects(active_.get());
  auto scene = std::make_unique<Scene>();
  scene->engine_ = &engine_;
  scene->buildIndex = buildIndex;
  scene->path = buildList_[static_cast<size_t>(buildIndex)];
  size_t slash = scene->path.find_last_of('/');
  scene->name = slash == std::string::npos ? scene->path : scene->path.substr(slash + 1);
  scene->isLoaded = true;
  // Frees the old Scene: pointers obtained from activeScene() earlier are invalid from here on.
  active_ = std::move(scene);
  ++activations_;
  std::vector<GameObject*> roots;
  return BuildObjects(*parsed, active_.get(), nullptr, roots, error);
}

bool SceneManager::LoadScene(int buildIndex, std::string* error) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    if (error) *error = "no scene with build index " + std::to_string(buildIndex);
    return false;
  }
  std::string err;
  // Parsed before anything is destroyed, so a malformed file leaves the old scene running.
  auto parsed =
      ParseDataFile(assetsDir_ + "/" + buildList_[static_cast<size_t>(buildIndex)] + ".json", &err);
  if (!parsed) {
    Debug::LogError(err);
    if (error) *error = err;
    return false;
  }
  bool ok = Activate(buildIndex, parsed, &err);
  if (!ok) {
    Debug::LogError(err);
    if (error) *error = err;
  }
  return ok;
}

// The manager owns the returned scene; the pointer holds until the next activation.
Scene* SceneManager::CreateEmptyScene(std::string name, int buildIndex) {
  engine_.DestroySceneObjects(active_.get());
  active_ = std::make_unique<Scene>();
  active_->engine_ = &engine_;
  active_->name = std::move(name);
  active_->buildIndex = buildIndex;
  active_->isLoaded = true;
  ++activations_;
  return active_.get();
}

Scene* SceneManagement::GetActiveScene() {
  return Engine::Current().scenes().activeScene();
}
std::shared_ptr<SceneLoadOperation> SceneManagement::LoadSceneAsync(int buildIndex) {
  return Engine::Current().scenes().LoadSceneAsync(buildIndex);
}

}  // namespace engine
