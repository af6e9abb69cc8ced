/*
 * Manages the components a game object owns and spreads activation and scene changes down the
 * transform tree. The hierarchy lives in the transforms, so the object walks parents to learn
 * whether it is active and children to pass changes on. Attaching a component and switching
 * activation both end in a call to the engine, which is found through the object's scene.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine {

GameObject::GameObject(std::string n, std::unique_ptr<Transform> t) {
  name = std::move(n);
  if (!t) {
    ObjectTable::NewObjectsScope sameTable(table());
    t = std::make_unique<Transform>();
  }
  transform_ = t.get();
  transform_->gameObject_ = this;
  // The transform takes index 0, which the destructor relies on when it pops from the back until
  // one component is left.
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go before the transform they may still reach in their destructors.
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  bool now = activeInHierarchy();
  // Under an inactive parent the flag changes but the effective state does not, so nothing is
  // sent.
  if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool becameActive) {
  engine().OnActivationChanged(this, becameActive);
  if (becameActive && !activeInHierarchy()) return;  // an Awake switched us off again
  // Children whose own flag is set follow the parent.
  std::vector<Transform*> kids = transform_->children();
  // Walks a copy of the child list, since callbacks run during the loop may add, remove or reorder
  // children.
  for (Transform* ch : kids)
    if (ch->gameObject()->activeSelf_) ch->gameObject()->PropagateActivation(becameActive);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, bool runLifecycle) {
  Component* raw = c.get();
  // The owner is set before the engine is told, so lifecycle code can already reach its object.
  // The raw pointer stays valid when the vector grows, because only the unique_ptr moves.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  engine().OnComponentAttached(raw, runLifecycle);
  return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* t = Registry::Get().Find(typeName);
  if (!t || t->kind != TypeInfo::Kind::Component) {
    Debug::LogError("AddComponent: unknown component type '" + std::string(typeName) + "'");
    return nullptr;
  }
  ObjectTable::NewObjectsScope sameTable(table());
  std::unique_ptr<Component> c(static_cast<Component*>(t->create()));
  return AttachComponent(std::move(c));
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
  const Registry& reg = Registry::Get();
  const TypeInfo* wanted = reg.Find(typeName);
  for (auto& c : components_) {
    // The exact name is tried first, so a component whose type is not registered can still be
    // found. The first match in attach order wins, even if a later one matches more exactly.
    if (c->TypeName() == typeName) return c.get();
    if (wanted) {
      const TypeInfo* t = reg.TypeOf(*c);
      if (t && t->IsA(wanted)) return c.get();
    }
  }
  return nullptr;
}

int GameObject::SendMessage(std::string_view method, const MethodArg& arg) {
  int n = 0;
  const Registry& reg = Registry::Get();
  // Indexed and not range-based, because a called method may add components and reallocate the
  // vector. Ones added that way are reached in the same pass.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->IsBehaviour() && !static_cast<Behaviour*>(c)->enabled()) continue;
    if (reg.Call(*c, method, arg)) ++n;
  }
  return n;
}

int GameObject::SendMessage(std::string_view method) {
  return SendMessage(method, MethodArg{});
}

void GameObject::DontDestroyOnLoad() {
  // The scene is set from the root down, so the whole tree moves together.
  Transform* root = transform_->root();
  root->gameObject()->SetScene(engine().scenes().persistentScene());
}

Engine& GameObject::engine() const {
  return scene_ && scene_->engine_ ? *scene_->engine_ : Engine::Current();
}

void GameObject::SetScene(Scene* s) {
  scene_ = s;
  for (Transform* ch : transform_->children()) ch->gameObject()->SetScene(s);
}

void GameObject::RemoveComponent(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it != components_.end()) components_.erase(it);
}

}  // namespace engine
