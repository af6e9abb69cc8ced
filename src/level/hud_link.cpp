/*
 * Reaches the HUD without its C++ type. Three of the calls send a method name to the registry,
 * while SetCarController finds a field description and lets its reader assign the vehicle
 * reference. Each call looks the component up in Toolbox again, so no HUD pointer is kept between
 * calls.
 */
#include "level/hud_link.h"

#include <stdexcept>

#include "core/toolbox.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"

namespace game::hud_link {

namespace {

void CallHud(const char* method, const engine::MethodArg& arg = {}) {
  engine::Component& hud = Hud();
  if (!engine::Registry::Get().Call(hud, method, arg))
    throw std::runtime_error(std::string("HUDListner has no method ") + method);
}

// Resolves every reference the field reader asks for to the one object we hand it.
class OneObjectContext final : public engine::LoadContext {
 public:
  explicit OneObjectContext(engine::GameObject& go) : go_(go) { file = "level set-up"; }
  void ResolveObject(const std::string&, std::function<void(engine::GameObject*)> set) override {
    set(&go_);
  }
  // Only carController is read through this context, and it refers to a scene object, so assets
  // resolve to null.
  std::shared_ptr<engine::Asset> LoadAsset(const std::string&, std::type_index) override {
    return nullptr;
  }

 private:
  engine::GameObject& go_;
};

}  // namespace

engine::Component& Hud() {
  engine::Component* hud = Toolbox::HUDListner<engine::Component>();
  if (!hud) throw std::runtime_error("Toolbox.hudListner is missing");
  return *hud;
}

void SetLvlTxt(const std::string& text) {
  CallHud("SetLvlTxt", engine::MethodArg(text));
}

void OnPress_Reverse() {
  CallHud("OnPress_Reverse");
}

void ResetControls() {
  CallHud("ResetControls");
}

void SetCarController(engine::GameObject& vehicle) {
  engine::Component& hud = Hud();
  const engine::TypeInfo* type = engine::Registry::Get().TypeOf(hud);
  const engine::FieldInfo* field = type ? type->FindField("carController") : nullptr;
  // Climbs the base types, so a carController declared in a base class is found too; with no type
  // at all the loop is skipped and the throw follows.
  for (const engine::TypeInfo* t = type; !field && t; t = t->base)
    field = t->FindField("carController");
  if (!field) throw std::runtime_error("HUDListner has no field carController");
  OneObjectContext ctx(vehicle);
  // The text "#vehicle" is never looked up: ctx answers with the vehicle whatever the name. The
  // reader returns its failure as text, empty on success.
  std::string error = field->read(&hud, nlohmann::json("#vehicle"), ctx);
  if (!error.empty()) throw std::runtime_error("HUDListner.carController: " + error);
}

}  // namespace game::hud_link
