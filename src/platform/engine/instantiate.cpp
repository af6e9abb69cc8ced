// Instances of templates and copies of live objects.
#include <charconv>
#include <unordered_map>

#include "platform/engine/data_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/parsed_file.h"
#include "platform/engine/registry.h"
#include "platform/engine/resources.h"

namespace engine {

namespace {

// Reads back what the fields of the original wrote: "@index:generation" handles, mapped into
// the copy when they point inside the copied tree.
class CopyContext : public LoadContext {
 public:
  void ResolveObject(const std::string& ref, std::function<void(GameObject*)> set) override {
    // The field name is stored with the request because `where` has moved on to other fields by
    // the time it is resolved.
    pending_.push_back({ref, where, std::move(set)});
  }
  std::shared_ptr<Asset> LoadAsset(const std::string& path, std::type_index type) override {
    return Engine::Current().resources().LoadFor(*this, path, type);
  }

  // Runs after the whole tree is copied, since a field may refer to an object copied later than
  // its owner. References inside the tree switch to the copy, those outside keep the original
  // target, and a handle that finds nothing passes nullptr to the setter.
  void Resolve() {
    for (auto& p : pending_) {
      GameObject* target = Lookup(p.ref);
      if (auto it = copies.find(target); it != copies.end()) target = it->second;
      // A setter that throws is logged, and the remaining references are still resolved.
      try {
        p.set(target);
      } catch (const std::exception& ex) {
        std::string what = ex.what();
        // A message starting with '/' continues the field path, so it is joined without the colon.
        Debug::LogError("Instantiate: " + p.where + (what.rfind('/', 0) == 0 ? "" : ": ") + what);
      }
    }
    pending_.clear();
  }

  std::unordered_map<GameObject*, GameObject*> copies;  // original -> copy
  std::string where;                                    // the field being copied, for error lines

 private:
  static GameObject* Lookup(const std::string& ref) {
    // The shortest handle has four characters, such as "@1:2". "@12:3" reads as index 12,
    // generation 3.
    if (ref.size() < 4 || ref[0] != '@') return nullptr;
    size_t colon = ref.find(':');
    if (colon == std::string::npos) return nullptr;
    ObjectId id;
    std::from_chars(ref.data() + 1, ref.data() + colon, id.index);
    std::from_chars(ref.data() + colon + 1, ref.data() + ref.size(), id.generation);
    // The handles were written in this engine's world: the copy is made there.
    return dynamic_cast<GameObject*>(Engine::Current().objectTable().Find(id));
  }
  struct Pending {
    std::string ref;
    std::string where;
    std::function<void(GameObject*)> set;
  };
  std::vector<Pending> pending_;
};

// Copies by writing each field to its serialized form and reading that into the new object, going
// from the type itself up through its bases. A field that fails is logged and the others are still
// copied.
void CopyFields(const TypeInfo* type, const void* from, void* to, CopyContext& ctx,
                const std::string& where) {
  for (const TypeInfo* t = type; t; t = t->base)
    for (const FieldInfo& f : t->fields) {
      // Must be set before the read, which may queue an object reference under this name.
      ctx.where = where + "." + f.name;
      std::string err = f.read(to, f.write(from), ctx);
      if (!err.empty()) Debug::LogError("Instantiate: " + where + "." + f.name + ": " + err);
    }
}

GameObject* CopyTree(Engine& eng, GameObject* original, GameObject* parent, CopyContext& ctx) {
  const Registry& reg = Registry::Get();
  Transform* srcT = original->transform();
  const TypeInfo* tt = reg.TypeOf(*srcT);
  std::unique_ptr<Transform> transform;
  if (tt && tt->name != Transform::kTypeName) {
    // A registered transform subclass (the UI's rect transform) is copied as what it is.
    auto* made = static_cast<Component*>(tt->create());
    transform.reset(dynamic_cast<Transform*>(made));
    // If the created component is not a Transform, it is freed here and the object gets a plain
    // one.
    if (!transform) delete made;
  }
  GameObject* go =
      eng.CreateGameObject(original->name, eng.scenes().activeScene(), std::move(transform));
  // Recorded for every object in the tree, so that Resolve can redirect references between them.
  ctx.copies[original] = go;
  go->tag = original->tag;
  go->layer = original->layer;
  // The local values are copied just below, so there is no world pose to keep.
  if (parent) go->transform()->SetParent(parent->transform(), false);
  if (tt) CopyFields(tt, srcT, go->transform(), ctx, original->name + "/" + tt->name);
  go->transform()->localPosition = srcT->localPosition;
  go->transform()->localRotation = srcT->localRotation;
  go->transform()->localScale = srcT->localScale;
  // Comes before the components are attached, so they join an object that is already inactive.
  if (!original->activeSelf()) go->SetActive(false);
  for (auto& c : original->components()) {
    if (c.get() == srcT) continue;
    const TypeInfo* t = reg.TypeOf(*c);
    if (!t || !t->create) {
      Debug::LogError("Instantiate: " + std::string(c->TypeName()) + " on '" + original->name +
                      "' is not registered and was not copied");
      continue;
    }
    std::unique_ptr<Component> copy(static_cast<Component*>(t->create()));
    // The enabled flag is carried over before attaching, so the engine sees the right state when
    // the component arrives.
    if (c->IsBehaviour())
      static_cast<Behaviour*>(copy.get())->set_enabled(static_cast<Behaviour*>(c.get())->enabled());
    Component* dst = go->AttachComponent(std::move(copy));
    // Fields are filled after attaching; the callers keep a batch open around the whole copy.
    CopyFields(t, c.get(), dst, ctx, original->name + "/" + t->name);
  }
  std::vector<Transform*> kids = srcT->children();
  for (Transform* ch : kids) CopyTree(eng, ch->gameObject(), go, ctx);
  return go;
}

}  // namespace

GameObject* Instantiate(const std::shared_ptr<Template>& tpl, Transform* parent) {
  if (!tpl || !tpl->file) {
    Debug::LogError("Instantiate: the template is empty");
    return nullptr;
  }
  std::vector<GameObject*> roots;
  std::string error;
  if (!BuildObjects(*tpl->file, nullptr, parent, roots, &error)) {
    Debug::LogError(error);
    return nullptr;
  }
  // A template may build several roots, but only the first is returned.
  return roots.empty() ? nullptr : roots.front();
}

GameObject* Instantiate(const std::shared_ptr<Template>& tpl, Vec3 pos, Quat rot,
                        Transform* parent) {
  Engine& eng = parent ? parent->gameObject()->engine() : Engine::Current();
  // The plain overload called below takes no engine, so the parent's engine is made current for
  // the build.
  Engine::CurrentScope current(eng);
  // The placement is part of what Awake sees.
  eng.BeginBatch();
  GameObject* go = Instantiate(tpl, parent);
  if (go) {
    // The position and rotation are in world space and are set after parenting, so the parent does
    // not shift them.
    go->transform()->SetPosition(pos);
    go->transform()->SetRotation(rot);
  }
  eng.EndBatch();
  return go;
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original || !original->IsAlive()) {
    Debug::LogError("Instantiate: the object to copy is missing");
    return nullptr;
  }
  // The copy joins the engine of its original.
  Engine& eng = original->engine();
  // Handle lookup and asset loading in CopyContext go through the current engine, so it has to be
  // the original's.
  Engine::CurrentScope current(eng);
  eng.BeginBatch();
  CopyContext ctx;
  Vec3 wp = original->transform()->position();
  Quat wr = original->transform()->rotation();
  GameObject* go = CopyTree(eng, original, nullptr, ctx);
  ctx.Resolve();
  if (parent) {
    // The copy keeps its local values under the new parent. An original at local (1,0,0) under a
    // parent at (5,0,0) is again at local (1,0,0) here, but without a new parent it becomes a root
    // at (6,0,0), if the old parent is neither rotated nor scaled.
    go->transform()->SetParent(parent, false);
  } else {
    // A copy of a child becomes a root where the original stands.
    go->transform()->localPosition = wp;
    go->transform()->localRotation = wr;
  }
  eng.EndBatch();
  return go;
}

GameObject* Instantiate(GameObject* original, Vec3 pos, Quat rot, Transform* parent) {
  // A missing original has no engine to ask, so the current one is used; the inner call then logs
  // the error and returns nullptr.
  Engine& eng = original && original->IsAlive() ? original->engine() : Engine::Current();
  Engine::CurrentScope current(eng);
  // This batch encloses the one opened by the inner call, so the final placement is set before the
  // outer batch ends.
  eng.BeginBatch();
  GameObject* go = Instantiate(original, parent);
  if (go) {
    go->transform()->SetPosition(pos);
    go->transform()->SetRotation(rot);
  }
  eng.EndBatch();
  return go;
}

}  // namespace engine
