#pragma once
// Scenes are files listed by build index in assets/build.json. Loading one in the background
// reports progress from 0 to 1 and completes by destroying the old scene's objects (except the
// persistent ones) and activating the new scene.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/routine.h"

namespace engine {

class Engine;
class GameObject;
struct ParsedFile;

class Scene {
 public:
  std::string name;
  std::string path;  // resource-relative scene file
  int buildIndex = -1;
  bool isLoaded = false;
  bool persistent = false;  // the pseudo-scene of objects that survive scene loads
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class Engine;
  friend class SceneManager;
  friend class GameObject;
  Engine* engine_ = nullptr;
};

class SceneLoadOperation : public AsyncOperation {
 public:
  /// The progress once the file is read and only the switch to the new scene is left.
  static constexpr float kReadProgress = 0.9f;
  int buildIndex = -1;
  std::string error;
  /// While false, the load stops at kReadProgress with the old scene still active; the switch
  /// follows in the first frame step after it is set again.
  bool allowSceneActivation = true;
};

class SceneManager {
 public:
  SceneManager(Engine& engine, std::string assetsDir);
  ~SceneManager();

  /// Reads assets/build.json: {"scenes": ["Scenes/Start", ...]} (paths under assets/, no
  /// extension).
  bool LoadBuildList(std::string* error = nullptr);
  void SetBuildList(std::vector<std::string> scenePaths) { buildList_ = std::move(scenePaths); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
  int BuildIndexOfName(const std::string& name) const;

  Scene* activeScene() const { return active_.get(); }
  Scene* persistentScene() const { return persistent_.get(); }

  /// Starts loading scene `buildIndex` in place of the active scene. The file is read in the
  /// next frame (progress 0.9), the objects are created and activated at the end of the frame
  /// after that, or of the first frame it is allowed to (progress 1, isDone). A later request
  /// replaces an unfinished one.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& sceneName);
  /// Loads at once (tests, start-up): destroys the old scene and activates the new one now.
  bool LoadScene(int buildIndex, std::string* error = nullptr);
  /// An empty active scene with this index and name (tests that build objects in code).
  Scene* CreateEmptyScene(std::string name, int buildIndex = 0);

  /// Engine frame step: advances the load in progress.
  void Step();
  bool loading() const { return static_cast<bool>(pending_); }
  /// Scenes activated so far (each load, and each empty scene made for a test, counts one).
  int activations() const { return activations_; }

 private:
  bool Activate(int buildIndex, const std::shared_ptr<ParsedFile>& parsed, std::string* error);
  void Fail(const std::string& error);
  Engine& engine_;
  std::string assetsDir_;
  std::vector<std::string> buildList_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::shared_ptr<SceneLoadOperation> pending_;
  std::shared_ptr<ParsedFile> pendingParsed_;
  int pendingStage_ = 0;
  long long requestFrame_ = 0;
  int activations_ = 0;
  std::vector<std::shared_ptr<SceneLoadOperation>> replaced_;
};

/// Static helpers over the current engine's scenes.
struct SceneManagement {
  static Scene* GetActiveScene();
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
};

}  // namespace engine
