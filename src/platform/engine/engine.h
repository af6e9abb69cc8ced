#pragma once
// The Engine owns the clock, the objects, the scenes and the devices. Engine::Tick(dt) advances
// one frame in the order docs/frame.md states. Several engines may live in one process, each with
// its own objects and inputs; one of them is current at a time (the one stepping, or else the
// one made last), and the static helpers (Time, Debug, Resources, ...) reach it.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/driving_inputs.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/script_hooks.h"
#include "platform/engine/settings_store.h"
#include "platform/engine/time.h"

namespace engine {

class Resources;
/// Made by the resources module, so the engine core does not depend on how assets are read.
std::unique_ptr<Resources, void (*)(Resources*)> CreateResources(Engine& engine,
                                                                 const std::string& assetsDir);

/// A device or service stepped by the engine (physics world, renderer, audio, ad SDK, ...).
/// Systems are called in the order they were added.
class System {
 public:
  virtual ~System() = default;
  /// Start of a frame, before the input state takes this frame's changes: pump device events.
  virtual void BeginFrame() {}
  /// Once per fixed step, after every FixedUpdate: step simulations, deliver contacts.
  virtual void FixedStep(float /*dt*/) {}
  /// After LateUpdate and the deferred destruction: draw.
  virtual void Render() {}
  /// After Render: audio positions, end-of-frame bookkeeping.
  virtual void EndFrame(double /*unscaledDt*/) {}
  /// An object is about to be freed (its components too).
  virtual void OnDestroyed(GameObject* /*go*/) {}
  /// Engine shutdown, before the objects are freed.
  virtual void Shutdown() {}
};

struct EngineConfig {
  std::string assetsDir = "assets";
  /// Persistent data folder; empty: $XDG_DATA_HOME/vornhallow (or ~/.local/share/vornhallow).
  std::string dataDir;
  /// Folder of settings.json; empty: $XDG_CONFIG_HOME/vornhallow (or ~/.config/vornhallow) when
  /// dataDir is empty too, else dataDir itself.
  std::string configDir;
  bool headless = true;
  unsigned long long seed = 0;  // 0: seeded from the clock
  std::string packageId = "com.vornhallow.game";
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();
  /// Makes `engine` the current one until the scope ends, then restores the one before: an
  /// engine stepping, or called from outside, runs its game code against itself.
  class CurrentScope {
   public:
    explicit CurrentScope(Engine& engine);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    Engine* saved_;
  };

  /// Advances one frame of `unscaledDt` seconds.
  void Tick(double unscaledDt);
  /// Runs the quit step (OnApplicationQuit on every live behaviour); the caller then stops.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  /// Focus change reported by the window (or a test); reaches every live behaviour.
  void SetFocus(bool focus);
  bool hasFocus() const { return focus_; }

  const EngineConfig& config() const { return config_; }
  TimeState& time() { return time_; }
  Input& input() { return input_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  SettingsStore& settings() { return *settings_; }
  Application& app() { return *app_; }
  SceneManager& scenes() { return *scenes_; }
  Resources& resources() { return *resources_; }
  /// The slots of this engine's objects (Refs and ids of another engine's objects find nothing).
  ObjectTable& objectTable() { return *table_; }
  /// The four driving inputs of this engine's world (DrivingInputs names them for game code).
  DrivingInputValues& drivingInputs() { return drivingInputs_; }

  // Objects -------------------------------------------------------------------------------
  /// A new root object in the active scene (or `scene`), active.
  GameObject* CreateGameObject(std::string name, Scene* scene = nullptr,
                               std::unique_ptr<Transform> transform = {});
  /// Destroys an object (and its children) or a component at the end of the frame, or after
  /// `delay` seconds of scaled time.
  void Destroy(Object* obj, float delay = 0);
  /// Every live object (persistent scene first, then loaded scenes in load order).
  std::vector<GameObject*> AllObjects() const;
  /// Grows whenever an object is created or freed, so a cache of objects can tell it is stale.
  std::uint64_t objectSetVersion() const { return objectSetVersion_; }
  /// The first active object named `name`.
  GameObject* Find(std::string_view name) const;
  /// The first active object tagged `tag`.
  GameObject* FindWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (auto& go : objects_)
      if (go->activeInHierarchy() && !go->IsDestroyRequested())
        if (auto* c = go->GetComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (auto& go : objects_)
      if (go->activeInHierarchy() && !go->IsDestroyRequested())
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    return out;
  }

  /// While a batch is open, new components and activations do not run Awake/OnEnable; closing
  /// the outermost batch runs them for everything created in it, in creation order. Scene loads
  /// and template instantiation use this so that a whole tree is wired before any Awake.
  void BeginBatch();
  void EndBatch();

  // Systems -------------------------------------------------------------------------------
  template <class T, class... Args>
  T* AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = s.get();
    systemsByType_[std::type_index(typeid(T))] = raw;
    systems_.push_back(std::move(s));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  /// The screenshot and overlay hooks of this engine's world (filled by its systems).
  ScriptHooks& scriptHooks() { return scriptHooks_; }

  // State of the layers above, one per engine (see per_engine.h) -------------------------
  struct LocalState {
    virtual ~LocalState() = default;
  };
  static std::size_t NewLocalKey();
  std::unique_ptr<LocalState>& localState(std::size_t key) {
    if (key >= locals_.size()) locals_.resize(key + 1);
    return locals_[key];
  }

  // Internal hooks used by GameObject/Behaviour ------------------------------------------
  void OnComponentAttached(Component* c, bool runLifecycle);
  void OnActivationChanged(GameObject* go, bool nowActive);
  void OnBehaviourEnabledChanged(Behaviour* b);
  void StartRoutine(Behaviour* owner, Routine r);
  void StopRoutines(Behaviour* owner);
  void ScheduleInvoke(Behaviour* owner, std::string method, float delay);
  void CancelInvokes(Behaviour* owner, std::string_view method);
  bool HasInvoke(const Behaviour* owner, std::string_view method) const;
  void AdoptObject(std::unique_ptr<GameObject> go);
  /// Runs the given step for one behaviour with error isolation (logs, never throws through).
  void ActivateBehaviour(Behaviour* b);
  /// Scene unload: destroys every object of `scene` now (OnDisable, OnDestroy, free).
  void DestroySceneObjects(Scene* scene);

  long long frameCount() const { return time_.frameCount; }
  /// True while behaviours enabled since the last pending-start pass wait for their Start (a
  /// scene activated at the end of this frame has not started yet).
  bool HasPendingStarts() const { return !pendingStart_.empty(); }

 private:
  struct RoutineEntry {
    Ref<Behaviour> owner;
    Routine::Handle handle;
  };
  struct InvokeEntry {
    Ref<Behaviour> owner;
    std::string method;
    double due;
  };
  struct DelayedDestroy {
    Ref<Object> obj;
    double due;
  };

  void RunPendingStarts();
  void RunFixedSteps();
  void RunUpdates();
  void RunRoutinesAndInvokes();
  void RunLateUpdates();
  void FlushDestroyed();
  void DestroyNow(GameObject* go);
  void DisableForDestroy(GameObject* go);
  void CallOnDestroy(GameObject* go);
  void FreeObject(GameObject* go);
  void CompactBehaviours();
  void RemoveFromDispatch(Behaviour* b);
  template <class F>
  void ForEachChild(GameObject* go, F&& f);
  void AwakeAndEnable(Behaviour* b);
  void EnableIfActive(Behaviour* b);
  void DisableBehaviour(Behaviour* b);

  ObjectTable* table_;  // first: every object below is made in it
  EngineConfig config_;
  TimeState time_;
  Input input_;
  Log log_;
  Random random_;
  DrivingInputValues drivingInputs_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<Application> app_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Resources, void (*)(Resources*)> resources_{nullptr, nullptr};

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::uint64_t objectSetVersion_ = 0;
  std::vector<Behaviour*> behaviours_;  // every behaviour; nullptr holes compacted each frame
  // The behaviours that override FixedUpdate, Update and LateUpdate (bit k of
  // Behaviour::DispatchPhases() is list k), in creation order like behaviours_.
  static constexpr int kPhaseLists = 3;
  static constexpr int kFixedList = 0, kUpdateList = 1, kLateList = 2;
  std::vector<Behaviour*> phaseLists_[kPhaseLists];
  bool behavioursDirty_ = false;
  int dispatchDepth_ = 0;  // > 0 while a loop walks behaviours_ by index
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<RoutineEntry> routines_;
  Routine::Handle running_;  // the routine being resumed right now
  bool runningStopped_ = false;
  std::vector<InvokeEntry> invokes_;
  std::vector<Object*> destroyQueue_;
  std::vector<Ref<Object>> destroyQueueIds_;  // each queued object's slot, taken when queued
  std::vector<Object*> flushBatch_;           // FlushDestroyed's buffers, kept for the next flush
  std::vector<Ref<Object>> flushIds_;
  std::vector<Transform*> walk_;  // ForEachChild's stack
  std::vector<DelayedDestroy> delayedDestroy_;
  int batchDepth_ = 0;
  std::vector<Ref<Component>> batch_;

  std::vector<std::unique_ptr<LocalState>> locals_;
  ScriptHooks scriptHooks_;
  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, System*> systemsByType_;

  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  bool focus_ = true;
};

/// Shorthands for game code.
inline GameObject* Find(std::string_view name) {
  return Engine::Current().Find(name);
}
inline void Destroy(Object* obj, float delay = 0) {
  Engine::Current().Destroy(obj, delay);
}
template <class T>
T* FindObjectOfType() {
  return Engine::Current().FindObjectOfType<T>();
}

}  // namespace engine
