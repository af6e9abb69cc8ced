#include "level/on_hit_effect.h"

#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/resources.h"

namespace game {

namespace {

const engine::FieldInfo* MaterialField(const engine::Component& renderer) {
  for (const engine::TypeInfo* t = engine::Registry::Get().TypeOf(renderer); t; t = t->base)
    if (const engine::FieldInfo* f = t->FindField("material")) return f;
  return nullptr;
}

// Materials come by resource path, as in the renderer's own data.
class ResourceContext final : public engine::LoadContext {
 public:
  ResourceContext() { file = "OnHitEffect"; }
  void ResolveObject(const std::string&, std::function<void(engine::GameObject*)>) override {}
  std::shared_ptr<engine::Asset> LoadAsset(const std::string& path, std::type_index type) override {
    return engine::Resources::Current().Load(path, type);
  }
};

}  // namespace

void OnHitEffect::Start() {
  mesh = gameObject()->GetComponentByName("MeshRenderer");
  time = blinkTime;
  // A build without 3D renderers has nothing to blink; an obstacle without its renderer in a
  // build that has them is a fault of the template.
  if (!mesh && !engine::Registry::Get().Find("MeshRenderer")) return;
  if (!mesh)
    throw std::runtime_error("OnHitEffect on '" + gameObject()->name + "': no MeshRenderer");
  myMaterial = CurrentMaterial();
}

void OnHitEffect::Update() {
  if (!isHit || !mesh) return;
  time -= engine::Time::deltaTime();
  if (time > 0) return;
  time = blinkTime;
  SetMaterial(CurrentMaterial() == myMaterial ? onHitMaterial : myMaterial);
}

std::string OnHitEffect::CurrentMaterial() const {
  const engine::FieldInfo* f = mesh ? MaterialField(*mesh) : nullptr;
  if (!f) return "";
  nlohmann::json v = f->write(mesh);
  return v.is_string() ? v.get<std::string>() : "";
}

void OnHitEffect::SetMaterial(const std::string& path) {
  const engine::FieldInfo* f = mesh ? MaterialField(*mesh) : nullptr;
  if (!f) throw std::runtime_error("OnHitEffect on '" + gameObject()->name + "': no material");
  ResourceContext ctx;
  std::string error = f->read(mesh, nlohmann::json(path), ctx);
  if (!error.empty())
    throw std::runtime_error("OnHitEffect on '" + gameObject()->name + "': " + error);
}

}  // namespace game
