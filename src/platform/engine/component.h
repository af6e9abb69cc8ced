#pragma once
// Components live on game objects. Behaviours are the components with a lifecycle: the engine
// calls Awake, OnEnable, Start, the per-frame and per-fixed-step steps, OnDisable and OnDestroy
// in the order docs/frame.md states.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
struct Collision;
class Collider;
class Collider2D;
struct MethodArg;

/// The per-frame steps a behaviour takes part in: the engine calls each step only on the
/// behaviours that override it.
enum DispatchPhase : uint8_t {
  kPhaseFixedUpdate = 1,
  kPhaseUpdate = 2,
  kPhaseLateUpdate = 4,
  kAllPhases = 7,
};

class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  /// The registered type name ("HUDListner"), as data files and dumps use it.
  virtual std::string_view TypeName() const = 0;
  virtual bool IsBehaviour() const { return false; }
  /// Which of FixedUpdate, Update and LateUpdate (DispatchPhase bits) this type overrides.
  /// VH_COMPONENT works it out for each type; a behaviour type without it (or one deriving from a
  /// registered type without its own VH_COMPONENT) is called in every step: always correct, only
  /// slower.
  virtual uint8_t DispatchPhases() const { return 0; }

  template <class T>
  T* GetComponent() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const { return tag() == t; }

 protected:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
 public:
  bool IsBehaviour() const override { return true; }
  uint8_t DispatchPhases() const override { return kAllPhases; }

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*focus*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}

  /// Starts `r` at once (it runs until its first wait) and keeps it with this behaviour.
  void StartCoroutine(Routine r);
  void StopAllCoroutines();
  /// Calls the registered method `method` of this behaviour after `delay` seconds of scaled time.
  void Invoke(std::string_view method, float delay);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;

  bool awakeCalled() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class Engine;
  friend class GameObject;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  size_t dispatchIndex_ = static_cast<size_t>(-1);
  uint8_t phases_ = 0;  // DispatchPhases() when attached
  size_t phaseIndex_[3] = {static_cast<size_t>(-1), static_cast<size_t>(-1),
                           static_cast<size_t>(-1)};
};

namespace detail {
// &T::Update names Behaviour::Update, of type void (Behaviour::*)(), unless T or a base between
// them declares its own. Called from inside T (VH_COMPONENT), where T's own access rules apply.
template <class FixedStep, class Step, class LateStep>
constexpr uint8_t PhasesOf() {
  using Inherited = void (Behaviour::*)();
  return (std::is_same_v<FixedStep, Inherited> ? 0 : kPhaseFixedUpdate) |
         (std::is_same_v<Step, Inherited> ? 0 : kPhaseUpdate) |
         (std::is_same_v<LateStep, Inherited> ? 0 : kPhaseLateUpdate);
}
}  // namespace detail

/// Declares the registered name of a component type inside its class body.
#define VH_COMPONENT(Name)                                                                       \
 public:                                                                                         \
  static constexpr std::string_view kTypeName = #Name;                                           \
  std::string_view TypeName() const override {                                                   \
    return kTypeName;                                                                            \
  }                                                                                              \
  uint8_t DispatchPhases() const override {                                                      \
    /* A generic lambda, so the branch for components that are no behaviour is never built. */   \
    return [](const auto* self) -> uint8_t {                                                     \
      using Self = std::remove_cvref_t<decltype(*self)>;                                         \
      if constexpr (std::is_base_of_v<::engine::Behaviour, Self>) {                              \
        return ::engine::detail::PhasesOf<decltype(&Self::FixedUpdate), decltype(&Self::Update), \
                                          decltype(&Self::LateUpdate)>();                        \
      } else {                                                                                   \
        return 0;                                                                                \
      }                                                                                          \
    }(this);                                                                                     \
  }

}  // namespace engine
