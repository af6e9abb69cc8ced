#pragma once
// Game objects: a name, a tag, a layer, an own active flag, a transform and the components the
// object owns. Active in the hierarchy when it and all its parents are active.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

class Scene;
struct MethodArg;

enum class Space { Self, World };

class Transform : public Component {
  VH_COMPONENT(Transform)
 public:
  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale = Vec3::One();

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  /// Child by name, or a path of names separated by '/'; nullptr if none.
  Transform* Find(std::string_view path) const;
  Transform* root();
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  /// Reparents; with `worldPositionStays` the world pose is kept (local values recomputed).
  virtual void SetParent(Transform* newParent, bool worldPositionStays = true);
  bool IsChildOf(const Transform* other) const;

  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { localRotation = Quat::Euler(e); }
  Vec3 lossyScale() const;
  Mat4 localToWorldMatrix() const;

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  void SetForward(Vec3 f) { SetRotation(Quat::LookRotation(f)); }

  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::Up());
  void LookAt(const Transform& target, Vec3 worldUp = Vec3::Up()) {
    LookAt(target.position(), worldUp);
  }

  /// A stamp that grows whenever the world pose may have changed since the last call: this
  /// transform's or a parent's local values, or a parent. Equal stamps mean nothing moved, so a
  /// per-step consumer (the physics push) can skip the world pose and its arithmetic. Each call
  /// compares the local values with the ones it saw last, so a change made by writing the fields
  /// directly (scripts, the animator, tweens) counts as well as one through the setters.
  uint64_t changeStamp();

 private:
  friend class GameObject;
  friend class Engine;
  uint64_t OwnStamp();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // The local values and parent as changeStamp last saw them, and when they last changed.
  Vec3 seenPosition_;
  Quat seenRotation_;
  Vec3 seenScale_ = Vec3::One();
  const Transform* seenParent_ = nullptr;
  uint64_t changedAt_ = 0;
};

class GameObject : public Object {
 public:
  /// `transform` may be a subclass (the UI's rect transform); a plain Transform otherwise.
  explicit GameObject(std::string name = "GameObject", std::unique_ptr<Transform> transform = {});
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  /// The engine whose scene holds this object (the current one while it is in none).
  Engine& engine() const;

  std::string tag = "Untagged";
  int layer = 0;
  bool CompareTag(std::string_view t) const { return tag == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  /// Calls OnEnable/OnDisable (and Awake on first activation) on the affected behaviours.
  void SetActive(bool active);

  /// Adds a component; on an active object its Awake and OnEnable run before this returns.
  template <class T>
  T* AddComponent() {
    std::unique_ptr<T> c;
    {
      ObjectTable::NewObjectsScope sameTable(table());
      c = std::make_unique<T>();
    }
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  /// Adds a component of a registered type by name; nullptr (and an error line) if unknown.
  Component* AddComponent(std::string_view typeName);
  Component* AttachComponent(std::unique_ptr<Component> c, bool runLifecycle = true);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_->children())
      if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* ch : transform_->children())
      ch->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
      if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  /// Component by registered type name (its own type or a registered base type).
  Component* GetComponentByName(std::string_view typeName) const;

  /// Calls the registered method `method` on every component of this object that has it.
  /// Returns the number of receivers.
  int SendMessage(std::string_view method, const MethodArg& arg);
  int SendMessage(std::string_view method);

  /// Marks this object to survive scene loads (must be a root object; a child moves its root).
  void DontDestroyOnLoad();

  // Engine bookkeeping.
  void SetScene(Scene* s);

 private:
  friend class Engine;
  friend class Transform;
  void PropagateActivation(bool becameActive);
  void RemoveComponent(Component* c);

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
