#pragma once
// Components live on game objects. Behaviours are the components with a lifecycle: the engine
// calls Awake, OnEnable, Start, the per-frame and per-fixed-step steps, OnDisable and OnDestroy
// in the order docs/frame.md states.
#include <string>
#include <string_view>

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

class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  /// The registered type name ("HUDListner"), as data files and dumps use it.
  virtual std::string_view TypeName() const = 0;
  virtual bool IsBehaviour() const { return false; }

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
};

/// Declares the registered name of a component type inside its class body.
#define VH_COMPONENT(Name)                             \
 public:                                               \
  static constexpr std::string_view kTypeName = #Name; \
  std::string_view TypeName() const override {         \
    return kTypeName;                                  \
  }

}  // namespace engine
