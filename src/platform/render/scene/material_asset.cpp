/*
 * Reads a material field from JSON and writes it back. Null or an empty string clears the field,
 * an object becomes a new Material of its own, and other strings are loaded as assets through the
 * load context.
 */
#include "platform/render/scene/material_asset.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine {

std::string FieldCodec<std::shared_ptr<Material>>::Read(const nlohmann::json& j,
                                                        std::shared_ptr<Material>& v,
                                                        LoadContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
    v.reset();
    return "";
  }
  if (j.is_object()) {
    auto m = std::make_shared<Material>();
    m->assetType = Registry::Get().Find<Material>();
    // Filled before it is assigned, so a bad record leaves `v` as it was.
    std::string err = ReadRecord(typeid(Material), m.get(), j, ctx);
    if (!err.empty()) return err;
    v = std::move(m);
    return "";
  }
  if (!j.is_string()) return codec::Expected("a material path or the material's fields", j);
  const std::string& path = j.get_ref<const std::string&>();
  auto m = std::dynamic_pointer_cast<Material>(ctx.LoadAsset(path, typeid(Material)));
  if (!m) {
    std::string why;
    // Tried a second time only to learn the reason for the message.
    if (Engine* e = Engine::TryCurrent()) e->resources().TryLoad(path, typeid(Material), &why);
    return "missing material '" + path + "'" + (why.empty() ? "" : " (" + why + ")");
  }
  v = std::move(m);
  return "";
}

nlohmann::json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v) {
  if (!v) return nullptr;
  // An inline material has no path: it is written back as its fields.
  if (v->path.empty()) return WriteRecord(typeid(Material), v.get());
  return v->path;
}

}  // namespace engine
