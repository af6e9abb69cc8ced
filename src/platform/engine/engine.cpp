/*
 * Runs a game world frame by frame and owns the lifecycle of what lives in it. Tick sets the
 * clocks, lets the systems and input begin the frame, then runs Start, fixed steps, Update,
 * routines and invokes, LateUpdate, the scene step and deferred destruction before drawing.
 * Behaviours join index-addressed lists when attached and leave a null hole when removed, so
 * callbacks may add or destroy things while a loop walks those lists. Destruction is queued, then
 * done in three passes over a tree: disable, OnDestroy, free. Entry points that run game code
 * first make their own engine current, because the static helpers act on that one.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "platform/engine/callback_guard.h"
#include "platform/engine/registry.h"

namespace engine {

namespace {
Engine* gCurrent = nullptr;
// Every engine alive, oldest first: when the current one goes, the youngest left takes over.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> live;
  return live;
}
// Moves the engine pointer and the driving inputs pointer together, so static readers do not mix
// two worlds. Without inputs the second one points at the spare set, never at null.
void SetCurrent(Engine* engine, DrivingInputValues* inputs) {
  gCurrent = engine;
  detail::currentDrivingInputs = inputs ? inputs : &detail::spareDrivingInputs;
}

// Counts the loops now walking the behaviour lists. CompactBehaviours does nothing while the count
// is above zero, since closing holes would shift entries under a running index. The destructor
// lowers the count even when an exception leaves the scope.
struct DispatchScope {
  explicit DispatchScope(int& depth) : depth_(depth) { ++depth_; }
  ~DispatchScope() { --depth_; }
  int& depth_;
};

// Game code may throw (a missing array entry, a bad cast); like the rest of the frame, the
// failing step stops with an error line and everything else carries on.
template <class F>
void Guarded(Component* c, const char* step, F&& f) {
  GuardStep(*c, step, f);
}
}  // namespace

// Requires a live engine, as the pointer is dereferenced unchecked. Code that may run without one
// uses TryCurrent and tests for null.
Engine& Engine::Current() {
  return *gCurrent;
}
Engine* Engine::TryCurrent() {
  return gCurrent;
}

// Only a change is written: with one engine the pointer never moves, so a thread that reads it
// (a loader) sees a steady value.
Engine::CurrentScope::CurrentScope(Engine& engine) : saved_(gCurrent) {
  if (gCurrent != &engine) SetCurrent(&engine, &engine.drivingInputs_);
}
Engine::CurrentScope::~CurrentScope() {
  // Scopes nest like a stack: if A is stepping and calls into B, B's scope saves A and puts it
  // back here. The saved engine may be null when none was current.
  if (gCurrent != saved_) SetCurrent(saved_, saved_ ? &saved_->drivingInputs_ : nullptr);
}

// Keys are shared by all engines, so one key picks the same slot in each engine's locals_. They
// start at 1, which leaves slot 0 unused.
std::size_t Engine::NewLocalKey() {
  static std::size_t next = 0;
  return ++next;
}

Engine::Engine(EngineConfig config) : table_(&ObjectTable::Acquire()), config_(std::move(config)) {
  LiveEngines().push_back(this);
  // Made current before the services below are built, so code in their constructors that asks for
  // the current engine finds this one.
  SetCurrent(this, &drivingInputs_);
  // A data folder named by the caller keeps the settings beside the saves (tests, portable
  // runs); the player's default folders keep them apart, as the desktop expects.
  if (config_.configDir.empty())
    config_.configDir = config_.dataDir.empty() ? Application::DefaultConfigDir() : config_.dataDir;
  // Must follow the choice of configDir: once dataDir has its default it is no longer empty, and
  // the settings would land in the data folder.
  if (config_.dataDir.empty()) config_.dataDir = Application::DefaultDataDir();
  random_.Seed(config_.seed);
  settings_ = std::make_unique<SettingsStore>(config_.configDir, config_.dataDir, &log_);
  app_ = std::make_unique<Application>(*this, config_.dataDir, config_.packageId);
  scenes_ = std::make_unique<SceneManager>(*this, config_.assetsDir);
  resources_ = CreateResources(*this, config_.assetsDir);
  // Room for what a level destroys at once, so that taking a pickup does not allocate.
  destroyQueue_.reserve(64);
  flushBatch_.reserve(64);
  destroyQueueIds_.reserve(64);
  flushIds_.reserve(64);
  delayedDestroy_.reserve(64);
  walk_.reserve(64);
}

Engine::~Engine() {
  std::vector<Engine*>& live = LiveEngines();
  // Leaves the list before the successor is chosen, so live.back() cannot be this engine.
  live.erase(std::find(live.begin(), live.end(), this));
  // Another engine stays current if it was; else the youngest one left takes over.
  Engine* const after = gCurrent != this ? gCurrent : live.empty() ? nullptr : live.back();
  // The callbacks during teardown must reach this engine through the static helpers, even if
  // another one was current.
  SetCurrent(this, &drivingInputs_);
  for (auto& s : systems_) s->Shutdown();
  // Tear down as a quit would: OnDisable and OnDestroy for everything, then free.
  std::vector<GameObject*> roots;
  // Only roots are collected, because each pass below walks down to the children itself. Each pass
  // covers all roots before the next begins, so an OnDestroy can still reach objects of another
  // tree.
  for (auto& go : objects_)
    if (!go->transform()->parent()) roots.push_back(go.get());
  for (GameObject* r : roots) DisableForDestroy(r);
  for (GameObject* r : roots) CallOnDestroy(r);
  for (auto& rc : routines_)
    if (rc.handle) rc.handle.destroy();
  routines_.clear();
  for (GameObject* r : roots) FreeObject(r);
  // Frees what the root passes did not cover, such as an object created by an OnDestroy callback.
  objects_.clear();
  ++objectSetVersion_;
  // Taken out first: a value that reaches its slot while it goes finds an empty one.
  std::vector<std::unique_ptr<LocalState>> locals;
  locals.swap(locals_);
  locals.clear();
  resources_.reset();
  systems_.clear();
  scenes_.reset();
  ObjectTable::Release(*table_);
  SetCurrent(after, after ? &after->drivingInputs_ : nullptr);
}

// ---------------------------------------------------------------------------- frame

void Engine::Tick(double unscaledDt) {
  CurrentScope current(*this);
  unscaledDt = std::max(0.0, unscaledDt);
  time_.frameCount++;
  time_.unscaledDeltaTime = unscaledDt;
  time_.unscaledTime += unscaledDt;
  // The cap applies before the scale, and only to scaled time. With a maximum of 0.1 and a
  // timeScale of 2, a frame of 0.5 s gives a deltaTime of 0.2, while unscaledTime still grows by
  // 0.5.
  time_.deltaTime = std::min(unscaledDt, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  log_.EndStartup();
  log_.SetClock(time_.frameCount, time_.unscaledTime);
  // The routine clock is static and shared between engines, so each engine writes its own frame
  // and time before it resumes routines; StartRoutine does the same.
  detail::RoutineClock::frame = time_.frameCount;
  detail::RoutineClock::scaledTime = time_.time;

  for (auto& s : systems_) s->BeginFrame();  // devices report input here
  input_.BeginFrame();
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
  };
  const Clock::time_point t0 = Clock::now();
  RunPendingStarts();
  RunFixedSteps();
  const Clock::time_point t1 = Clock::now();
  // A second pass, so behaviours enabled during the fixed steps get their Start before this
  // frame's Update.
  RunPendingStarts();
  RunUpdates();
  RunRoutinesAndInvokes();
  RunLateUpdates();
  scenes_->Step();
  // Runs before the flush, so an object whose delay has run out is freed in this same frame.
  // Destroy is called without a delay here and thus never appends to the list being walked.
  for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
    if (it->due <= time_.time + 1e-9) {
      if (Object* obj = it->obj.get()) Destroy(obj);
      it = delayedDestroy_.erase(it);
    } else {
      ++it;
    }
  }
  FlushDestroyed();
  CompactBehaviours();
  const Clock::time_point t2 = Clock::now();
  for (auto& s : systems_) s->Render();
  // Three spans in seconds: starts and fixed steps, then updates through compaction, then
  // rendering. The systems' EndFrame is not measured.
  time_.lastFrame = {seconds(t0, t1), seconds(t1, t2), seconds(t2, Clock::now())};
  for (auto& s : systems_) s->EndFrame(unscaledDt);
}

void Engine::RunPendingStarts() {
  // Repeats until nothing is queued, so a behaviour enabled by another's Start is started in the
  // same pass. Each round swaps the queue out first, because Start may append to it.
  while (!pendingStart_.empty()) {
    std::vector<Ref<Behaviour>> batch;
    batch.swap(pendingStart_);
    for (auto& r : batch) {
      Behaviour* b = r.get();
      if (!b) continue;
      // Cleared before the checks, so a behaviour disabled while it waited can be queued again
      // when it is next enabled.
      b->startQueued_ = false;
      if (b->started_ || !b->enabledCalled_ || b->IsDestroyRequested()) continue;
      b->started_ = true;
      Guarded(b, "Start", [&] { b->Start(); });
    }
  }
}

void Engine::RunFixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  double savedDt = time_.deltaTime;
  // Spends the accumulated time in whole steps and keeps the rest: 0.05 s at a step of 0.02 runs
  // two steps and leaves 0.01. The tolerance stops rounding from delaying a step that is due.
  // timeScale is tested each round, so a FixedUpdate that sets it to zero ends the loop.
  while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && time_.timeScale > 0) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = true;
    // FixedUpdate reads the fixed step as deltaTime; the frame's own value is put back after each
    // step.
    time_.deltaTime = time_.fixedDeltaTime;
    DispatchScope scope(dispatchDepth_);
    const std::vector<Behaviour*>& list = phaseLists_[kFixedList];
    for (size_t i = 0; i < list.size(); ++i) {
      Behaviour* b = list[i];
      // A behaviour attached during this loop is already in the list but has not started, so it is
      // passed over until a start pass has reached it.
      if (b && b->started_ && b->enabledCalled_)
        Guarded(b, "FixedUpdate", [&] { b->FixedUpdate(); });
    }
    for (auto& s : systems_) s->FixedStep(static_cast<float>(time_.fixedDeltaTime));
    time_.inFixedStep = false;
    time_.deltaTime = savedDt;
  }
}

// Indices, not iterators: a step may attach behaviours, which grows the list.
void Engine::RunUpdates() {
  DispatchScope scope(dispatchDepth_);
  const std::vector<Behaviour*>& list = phaseLists_[kUpdateList];
  for (size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i];
    if (b && b->started_ && b->enabledCalled_) Guarded(b, "Update", [&] { b->Update(); });
  }
}

void Engine::RunLateUpdates() {
  DispatchScope scope(dispatchDepth_);
  const std::vector<Behaviour*>& list = phaseLists_[kLateList];
  for (size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i];
    if (b && b->started_ && b->enabledCalled_) Guarded(b, "LateUpdate", [&] { b->LateUpdate(); });
  }
}

namespace {
bool Ready(const WaitState& w, long long frame, double time) {
  // Holds for every kind of wait: with afterFrame 10, a routine resumes on frame 11 at the
  // earliest, even if its time or condition is met sooner.
  if (frame <= w.afterFrame) return false;
  switch (w.kind) {
    case WaitState::Kind::None:
    case WaitState::Kind::Frame:
      return true;
    case WaitState::Kind::Seconds:
      return time + 1e-9 >= w.untilTime;
    case WaitState::Kind::Condition:
      // A missing condition, like a missing operation below, counts as met, so the routine goes on
      // instead of waiting forever.
      return !w.condition || w.condition();
    case WaitState::Kind::Operation:
      return !w.operation || w.operation->isDone;
  }
  return true;
}
}  // namespace

void Engine::RunRoutinesAndInvokes() {
  // Routines started during this pass wait for the next frame's pass.
  size_t count = routines_.size();
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    RoutineEntry& e = routines_[i];
    if (!e.handle) continue;
    Behaviour* owner = e.owner.get();
    // The owner has been freed, so the coroutine frame is destroyed. The entry is only emptied, as
    // erasing it would shift the entries still to be visited; empty ones are removed after the
    // loop.
    if (!owner) {
      e.handle.destroy();
      e.handle = {};
      continue;
    }
    bool ready;
    try {
      ready = Ready(e.handle.promise().wait, time_.frameCount, time_.time);
    } catch (const std::exception& ex) {
      Debug::LogError(std::string("routine wait condition failed: ") + ex.what());
      // A condition that throws counts as met. The routine resumes instead of failing and logging
      // again on each frame.
      ready = true;
    }
    if (!ready) continue;
    Routine::Handle h = e.handle;
    // Marks the routine as running, so that StopRoutines called from inside it sets
    // runningStopped_ instead of destroying a coroutine that is still executing.
    running_ = h;
    runningStopped_ = false;
    h.resume();
    running_ = {};
    // The vector may have grown during resume, so reach the entry by index again.
    if (routines_[i].handle == h && (h.done() || runningStopped_)) {
      h.destroy();
      routines_[i].handle = {};
    }
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const RoutineEntry& e) { return !e.handle; }),
                  routines_.end());

  // Due invokes, in the order they fall due.
  std::vector<InvokeEntry> due;
  // Due entries are moved out before any is called, because a called method may schedule or cancel
  // invokes and so change invokes_. One scheduled from such a call waits for a later frame's pass.
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (!it->owner) {
      it = invokes_.erase(it);
    } else if (it->due <= time_.time + 1e-9) {
      due.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  // A stable sort keeps scheduling order for equal times: entries due at 1.5, 1.2 and 1.5 run as
  // 1.2, then the first 1.5, then the second.
  std::stable_sort(due.begin(), due.end(),
                   [](const InvokeEntry& a, const InvokeEntry& b) { return a.due < b.due; });
  for (auto& d : due) {
    Behaviour* b = d.owner.get();
    if (!b) continue;
    Guarded(b, "Invoke", [&] {
      if (!Registry::Get().Call(*b, d.method, MethodArg{}))
        Debug::LogError("Invoke: " + std::string(b->TypeName()) + " has no method '" + d.method +
                        "'");
    });
  }
}

// ---------------------------------------------------------------------------- lifecycle

void Engine::BeginBatch() {
  ++batchDepth_;
}

void Engine::EndBatch() {
  CurrentScope current(*this);
  // Only closing the outermost batch goes on; a call with no batch open does nothing.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<Ref<Component>> batch;
  batch.swap(batch_);
  for (auto& r : batch) {
    Component* c = r.get();
    if (!c || !c->IsBehaviour()) continue;
    auto* b = static_cast<Behaviour*>(c);
    // Behaviours on an inactive object are dropped from the batch without Awake. They get it when
    // OnActivationChanged reports the object active.
    if (b->gameObject()->activeInHierarchy()) AwakeAndEnable(b);
  }
}

void Engine::OnComponentAttached(Component* c, bool runLifecycle) {
  CurrentScope current(*this);
  if (!c->IsBehaviour()) return;
  auto* b = static_cast<Behaviour*>(c);
  // Each behaviour remembers its slot, so RemoveFromDispatch can empty it without a search. This
  // happens even when runLifecycle is false.
  b->dispatchIndex_ = behaviours_.size();
  behaviours_.push_back(b);
  b->phases_ = b->DispatchPhases();
  for (int k = 0; k < kPhaseLists; ++k) {
    // Bit k selects list k: a value of 5 has bits 0 and 2 set, so the behaviour joins the fixed
    // and late lists but not the update list.
    if (!(b->phases_ & (1u << k))) continue;
    b->phaseIndex_[k] = phaseLists_[k].size();
    phaseLists_[k].push_back(b);
  }
  if (!runLifecycle) return;
  if (batchDepth_ > 0) {
    batch_.emplace_back(c);
    return;
  }
  if (b->gameObject()->activeInHierarchy()) AwakeAndEnable(b);
}

void Engine::AwakeAndEnable(Behaviour* b) {
  if (b->IsDestroyRequested()) return;
  if (!b->awoken_) {
    // Set before the call, so a change of activation made inside Awake cannot run Awake a second
    // time.
    b->awoken_ = true;
    Guarded(b, "Awake", [&] { b->Awake(); });
  }
  EnableIfActive(b);
}

void Engine::EnableIfActive(Behaviour* b) {
  if (!b->IsAlive()) return;
  if (b->enabled_ && !b->enabledCalled_ && b->gameObject()->activeInHierarchy() &&
      !b->IsDestroyRequested()) {
    // enabledCalled_ keeps OnEnable and OnDisable strictly alternating. It changes before the
    // callback, so a nested enable or disable sees the new state.
    b->enabledCalled_ = true;
    Guarded(b, "OnEnable", [&] { b->OnEnable(); });
  }
  // Tested again after OnEnable: if that call disabled the behaviour, the flag is false and no
  // Start is queued. started_ limits Start to once in a lifetime, however often the behaviour is
  // enabled again.
  if (b->enabledCalled_ && !b->started_ && !b->startQueued_) {
    b->startQueued_ = true;
    pendingStart_.emplace_back(b);
  }
}

void Engine::DisableBehaviour(Behaviour* b) {
  if (b->enabledCalled_) {
    b->enabledCalled_ = false;
    Guarded(b, "OnDisable", [&] { b->OnDisable(); });
  }
}

void Engine::ActivateBehaviour(Behaviour* b) {
  CurrentScope current(*this);
  if (batchDepth_ > 0) {
    batch_.emplace_back(b);
    return;
  }
  AwakeAndEnable(b);
}

void Engine::OnActivationChanged(GameObject* go, bool nowActive) {
  CurrentScope current(*this);
  const auto& comps = go->components();
  // Walks by index because an Awake or OnEnable may add components to this object.
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c->IsBehaviour()) continue;
    auto* b = static_cast<Behaviour*>(c);
    if (nowActive) {
      // An earlier component's callback may have deactivated the object again; the remaining ones
      // must then not be enabled.
      if (!go->activeInHierarchy()) return;
      ActivateBehaviour(b);
    } else {
      DisableBehaviour(b);
      // Deactivating the object also ends its routines. Clearing enabled on one behaviour, as
      // handled below, leaves its routines running.
      StopRoutines(b);
    }
  }
}

void Engine::OnBehaviourEnabledChanged(Behaviour* b) {
  CurrentScope current(*this);
  if (!b->gameObject() || !b->gameObject()->activeInHierarchy()) return;
  if (b->enabled_) {
    // A first activation goes through ActivateBehaviour, so that an open batch can postpone Awake.
    // A behaviour already awake is enabled at once.
    if (!b->awoken_) {
      ActivateBehaviour(b);
    } else {
      EnableIfActive(b);
    }
  } else {
    DisableBehaviour(b);
  }
}

// ---------------------------------------------------------------------------- objects

GameObject* Engine::CreateGameObject(std::string name, Scene* scene,
                                     std::unique_ptr<Transform> transform) {
  CurrentScope current(*this);
  auto go = std::make_unique<GameObject>(std::move(name), std::move(transform));
  GameObject* raw = go.get();
  raw->SetScene(scene ? scene : scenes_->activeScene());
  objects_.push_back(std::move(go));
  ++objectSetVersion_;
  return raw;
}

void Engine::AdoptObject(std::unique_ptr<GameObject> go) {
  CurrentScope current(*this);
  if (!go->scene()) go->SetScene(scenes_->activeScene());
  objects_.push_back(std::move(go));
  ++objectSetVersion_;
}

void Engine::Destroy(Object* obj, float delay) {
  if (!obj || !obj->IsAlive()) return;
  if (delay > 0) {
    // The due time uses scaled time, so it stands still while timeScale is zero. The object is not
    // marked yet, and lookups still find it until the delay ends.
    delayedDestroy_.push_back({Ref<Object>(obj), time_.time + delay});
    return;
  }
  // A second request is ignored, so an object is queued only once.
  if (obj->destroyRequested_) return;
  if (dynamic_cast<Transform*>(obj)) {
    Debug::LogError("Destroying the transform component is not allowed; destroy its object");
    return;
  }
  obj->destroyRequested_ = true;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    for (auto& c : go->components()) c->destroyRequested_ = true;
  }
  destroyQueue_.push_back(obj);
  destroyQueueIds_.emplace_back(obj);
}

void Engine::FlushDestroyed() {
  // Loops until the queue stays empty, so whatever an OnDestroy asks to destroy also goes in this
  // flush.
  while (!destroyQueue_.empty()) {
    // The batch and its ids live in members kept from flush to flush, so that destroying
    // objects in play (a pickup taken) allocates nothing; the queues take the spare buffers.
    // The ids were taken when each object was queued: a queued object may have been freed
    // since (its scene unloaded with it), and a freed object is never read.
    std::vector<Object*>& q = flushBatch_;
    q.clear();
    q.swap(destroyQueue_);
    std::vector<Ref<Object>>& ids = flushIds_;
    ids.clear();
    ids.swap(destroyQueueIds_);
    for (size_t i = 0; i < q.size(); ++i) {
      if (ids[i].get() != q[i]) continue;  // already freed with a parent
      if (auto* go = dynamic_cast<GameObject*>(q[i])) {
        DestroyNow(go);
      } else if (auto* c = dynamic_cast<Component*>(q[i])) {
        GameObject* owner = c->gameObject();
        if (c->IsBehaviour()) {
          auto* b = static_cast<Behaviour*>(c);
          DisableBehaviour(b);
          StopRoutines(b);
          if (b->awoken_) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
          // Must come before RemoveComponent, or the dispatch lists would keep a pointer to a
          // freed behaviour.
          RemoveFromDispatch(b);
        }
        owner->RemoveComponent(c);
      }
    }
  }
}

// The children as they were when the walk began (the calls may change the hierarchy), kept on a
// stack shared by the nested walks instead of a copy per object, so destroying in play does not
// allocate.
template <class F>
void Engine::ForEachChild(GameObject* go, F&& f) {
  const size_t first = walk_.size();
  const std::vector<Transform*>& kids = go->transform()->children();
  walk_.insert(walk_.end(), kids.begin(), kids.end());
  const size_t end = walk_.size();
  // Indexed because a nested walk pushes onto walk_ and may move its storage. If first is 2 and
  // there are three children, this walk holds entries 2 to 4 and a nested one starts at 5; the
  // resize below pops only this walk's part.
  for (size_t i = first; i < end; ++i) f(walk_[i]->gameObject());
  walk_.resize(first);
}

void Engine::DestroyNow(GameObject* go) {
  DisableForDestroy(go);
  CallOnDestroy(go);
  FreeObject(go);
}

void Engine::DisableForDestroy(GameObject* go) {
  go->destroyRequested_ = true;
  for (size_t i = 0; i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    c->destroyRequested_ = true;
    if (!c->IsBehaviour()) continue;
    auto* b = static_cast<Behaviour*>(c);
    DisableBehaviour(b);
    StopRoutines(b);
  }
  ForEachChild(go, [this](GameObject* child) { DisableForDestroy(child); });
}

void Engine::CallOnDestroy(GameObject* go) {
  for (size_t i = 0; i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    if (!c->IsBehaviour()) continue;
    auto* b = static_cast<Behaviour*>(c);
    // A behaviour that never had Awake gets no OnDestroy either.
    if (b->awoken_) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
    CancelInvokes(b, {});
  }
  ForEachChild(go, [this](GameObject* child) { CallOnDestroy(child); });
}

void Engine::FreeObject(GameObject* go) {
  // Children go first, while their parent still exists. The recursive call unlinks each child from
  // the parent's list, which is why the walk uses its own copy.
  ForEachChild(go, [this](GameObject* child) { FreeObject(child); });
  for (auto& s : systems_) s->OnDestroyed(go);
  if (Transform* p = go->transform()->parent()) {
    auto& sib = p->children_;
    sib.erase(std::find(sib.begin(), sib.end(), go->transform()));
    go->transform()->parent_ = nullptr;
  }
  for (auto& c : go->components()) {
    if (!c->IsBehaviour()) continue;
    auto* b = static_cast<Behaviour*>(c.get());
    RemoveFromDispatch(b);
  }
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [go](const std::unique_ptr<GameObject>& p) { return p.get() == go; });
  if (it != objects_.end()) objects_.erase(it);
  ++objectSetVersion_;
}

void Engine::RemoveFromDispatch(Behaviour* b) {
  // Leaves a hole instead of erasing, so loops walking by index keep their place. Comparing the
  // slot with b makes a repeated call harmless and skips lists the behaviour never joined.
  if (b->dispatchIndex_ < behaviours_.size() && behaviours_[b->dispatchIndex_] == b) {
    behaviours_[b->dispatchIndex_] = nullptr;
    behavioursDirty_ = true;
  }
  for (int k = 0; k < kPhaseLists; ++k) {
    std::vector<Behaviour*>& list = phaseLists_[k];
    const size_t i = b->phaseIndex_[k];
    if (i < list.size() && list[i] == b) list[i] = nullptr;
  }
}

namespace {
// Closes the holes of `list`, keeping the order; `index` is where each behaviour notes its slot.
template <class IndexOf>
void Compact(std::vector<Behaviour*>& list, IndexOf index) {
  // Moves each live entry down to the write position: A, null, B, C becomes A, B, C, and B's noted
  // slot changes from 2 to 1. Updating that slot is what keeps RemoveFromDispatch correct.
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    if (!list[r]) continue;
    list[w] = list[r];
    index(list[w]) = w;
    ++w;
  }
  list.resize(w);
}
}  // namespace

void Engine::CompactBehaviours() {
  // Never while a dispatch loop walks the lists by index: the next frame end compacts them.
  if (!behavioursDirty_ || dispatchDepth_ > 0) return;
  behavioursDirty_ = false;
  Compact(behaviours_, [](Behaviour* b) -> size_t& { return b->dispatchIndex_; });
  for (int k = 0; k < kPhaseLists; ++k)
    Compact(phaseLists_[k], [k](Behaviour* b) -> size_t& { return b->phaseIndex_[k]; });
}

void Engine::DestroySceneObjects(Scene* scene) {
  CurrentScope current(*this);
  std::vector<GameObject*> roots;
  for (auto& go : objects_)
    if (go->scene() == scene && !go->transform()->parent()) roots.push_back(go.get());
  // Taken before any callback runs, since an OnDisable or OnDestroy may free other roots. Later
  // passes compare each id with its pointer and skip the roots that are gone.
  std::vector<Ref<GameObject>> ids(roots.begin(), roots.end());
  for (GameObject* r : roots) DisableForDestroy(r);
  for (size_t i = 0; i < roots.size(); ++i)
    if (ids[i].get() == roots[i]) CallOnDestroy(roots[i]);
  for (size_t i = 0; i < roots.size(); ++i)
    if (ids[i].get() == roots[i]) FreeObject(roots[i]);
  CompactBehaviours();
}

std::vector<GameObject*> Engine::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  // Two passes put the persistent scene's objects first and keep list order within each group.
  // Inactive objects and those waiting for destruction are included, unlike in Find.
  Scene* persistent = scenes_->persistentScene();
  for (auto& go : objects_)
    if (go->scene() == persistent) out.push_back(go.get());
  for (auto& go : objects_)
    if (go->scene() != persistent) out.push_back(go.get());
  return out;
}

GameObject* Engine::Find(std::string_view name) const {
  for (auto& go : objects_)
    if (go->name == name && go->activeInHierarchy() && !go->IsDestroyRequested()) return go.get();
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (auto& go : objects_)
    if (go->tag == tag && go->activeInHierarchy() && !go->IsDestroyRequested()) return go.get();
  return nullptr;
}

// ---------------------------------------------------------------------------- routines

void Engine::StartRoutine(Behaviour* owner, Routine r) {
  CurrentScope current(*this);
  if (!r.valid()) return;
  // From here this method owns the coroutine handle: each path below either destroys it or stores
  // it in routines_.
  Routine::Handle h = r.release();
  if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" +
                    (owner->gameObject() ? owner->gameObject()->name : std::string("?")) +
                    "' is inactive!");
    h.destroy();
    return;
  }
  detail::RoutineClock::frame = time_.frameCount;
  detail::RoutineClock::scaledTime = time_.time;
  // A running routine may start another one, so the outer handle and its stop flag are saved and
  // put back after the inner one suspends.
  Routine::Handle outer = running_;
  bool outerStopped = runningStopped_;
  running_ = h;
  runningStopped_ = false;
  h.resume();  // runs to its first wait at once
  // The first leg may have deactivated or destroyed the owner. The new routine is not in routines_
  // yet, where StopRoutines looks, so the owner's state is read here.
  bool stopped =
      runningStopped_ || !owner->gameObject()->activeInHierarchy() || owner->IsDestroyRequested();
  running_ = outer;
  runningStopped_ = outerStopped;
  if (h.done() || stopped) {
    h.destroy();
    return;
  }
  routines_.push_back({Ref<Behaviour>(owner), h});
}

void Engine::StopRoutines(Behaviour* owner) {
  for (auto& e : routines_) {
    if (e.handle && e.owner.get() == owner) {
      if (e.handle == running_) {
        runningStopped_ = true;  // freed once it has suspended
        continue;
      }
      e.handle.destroy();
      // Emptied, not erased, because RunRoutinesAndInvokes may be walking the list when a routine
      // or callback gets here.
      e.handle = {};
    }
  }
}

void Engine::ScheduleInvoke(Behaviour* owner, std::string method, float delay) {
  invokes_.push_back(
      {Ref<Behaviour>(owner), std::move(method), time_.time + std::max(0.0f, delay)});
}

void Engine::CancelInvokes(Behaviour* owner, std::string_view method) {
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [&](const InvokeEntry& e) {
                                  Behaviour* b = e.owner.get();
                                  // An empty method name matches every invoke of the owner.
                                  return b == owner && (method.empty() || e.method == method);
                                }),
                 invokes_.end());
}

bool Engine::HasInvoke(const Behaviour* owner, std::string_view method) const {
  for (auto& e : invokes_)
    if (e.owner.get() == owner && (method.empty() || e.method == method)) return true;
  return false;
}

// ---------------------------------------------------------------------------- app

void Engine::Quit() {
  CurrentScope current(*this);
  if (quitRequested_) return;
  // Set before the callbacks, so a Quit called from OnApplicationQuit returns at once. Disabled
  // behaviours are told too if they have had Awake, whereas SetFocus reaches only enabled ones.
  quitRequested_ = true;
  DispatchScope scope(dispatchDepth_);
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->awoken_) Guarded(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
  }
}

void Engine::SetFocus(bool focus) {
  CurrentScope current(*this);
  focus_ = focus;
  DispatchScope scope(dispatchDepth_);
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->awoken_ && b->enabledCalled_)
      Guarded(b, "OnApplicationFocus", [&] { b->OnApplicationFocus(focus); });
  }
}

// ---------------------------------------------------------------------------- behaviour

namespace {
// The engine of a behaviour's object; the current one for a loose behaviour.
Engine& OwnerEngine(const Behaviour& b) {
  return b.gameObject() ? b.gameObject()->engine() : Engine::Current();
}
}  // namespace

void Behaviour::set_enabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // A behaviour without an object may change its flag even when no engine exists; nothing is
  // notified then.
  if (Engine* e = gameObject() ? &gameObject()->engine() : Engine::TryCurrent())
    e->OnBehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::StartCoroutine(Routine r) {
  OwnerEngine(*this).StartRoutine(this, std::move(r));
}
void Behaviour::StopAllCoroutines() {
  OwnerEngine(*this).StopRoutines(this);
}
void Behaviour::Invoke(std::string_view method, float delay) {
  OwnerEngine(*this).ScheduleInvoke(this, std::string(method), delay);
}
void Behaviour::CancelInvoke() {
  OwnerEngine(*this).CancelInvokes(this, {});
}
void Behaviour::CancelInvoke(std::string_view method) {
  // An empty name is ignored here, because CancelInvokes would take it as a request to cancel
  // everything.
  if (!method.empty()) OwnerEngine(*this).CancelInvokes(this, method);
}
bool Behaviour::IsInvoking(std::string_view method) const {
  return OwnerEngine(*this).HasInvoke(this, method);
}

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the exception that ended the routine so its message can be read. It is swallowed
    // here, so the engine's resume call does not throw and the other routines carry on.
    throw;
  } catch (const std::exception& ex) {
    Debug::LogError(std::string("routine failed: ") + ex.what());
  } catch (...) {
    Debug::LogError("routine failed");
  }
}

}  // namespace engine
