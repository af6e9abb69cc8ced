/*
 * Connects the UI to the data loader, the script runner and the state dump. InstallUiHooks hands
 * over the functions above it: one builds a RectTransform from JSON, three drive widgets with a
 * scripted pointer, and small lambdas report widget state. Press and click first aim at the
 * widget's centre and fail with a reason if a pointer there would not reach it. Release instead
 * looks for the pointer that an earlier press left held.
 */
#include "platform/ui/ui_hooks.h"

#include "platform/engine/dump.h"
#include "platform/engine/parsed_file.h"
#include "platform/engine/script_hooks.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_registration.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {

// Returns an empty string on success; on an error `out` keeps its old value.
std::string ReadVec2(const nlohmann::json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    return "expected [x, y], got " + j.dump();
  out = {j[0].get<float>(), j[1].get<float>()};
  return "";
}

/// The screen point a script's pointer goes to, if a pointer there reaches `widget`.
bool AimAt(GameObject& widget, Vec2& point, std::string* error) {
  UiSystem* ui = UiSystem::Find();
  auto* rt = dynamic_cast<RectTransform*>(widget.transform());
  auto fail = [&](const std::string& why) {
    if (error) *error = "'" + widget.name + "' " + why;
    return false;
  };
  if (!ui) return fail("cannot be touched: no UI system");
  if (!rt) return fail("is not a UI object");
  if (!widget.activeInHierarchy()) return fail("is not active");
  point = ui->ScreenCenter(*rt);
  GameObject* hit = ui->Raycast(point);
  if (!hit) return fail("takes no pointer at its centre");
  // A hit on an object below the widget, such as a label on a button, still counts as reaching it.
  if (!hit->transform()->IsChildOf(rt)) return fail("is covered by '" + hit->name + "'");
  return true;
}

}  // namespace

int ScriptPointerId(const GameObject& widget) {
  // Computed from the object's index, so press and release agree on the id without storing it:
  // index 5 gives -2005.
  return -2000 - static_cast<int>(widget.id().index);
}

bool UiPressWidget(GameObject& widget, std::string* error) {
  Vec2 p;
  if (!AimAt(widget, p, error)) return false;
  // Find needs no null check here, since AimAt succeeds only when there is a UI system.
  UiSystem::Find()->events().PointerDown(ScriptPointerId(widget), p);
  return true;
}

bool UiReleaseWidget(GameObject& widget, std::string* error) {
  UiSystem* ui = UiSystem::Find();
  int id = ScriptPointerId(widget);
  // The test is whether the pointer is held, not whether the widget can be reached, so one hidden
  // or covered since the press can still be released.
  if (!ui || !ui->events().IsHeld(id)) {
    if (error) *error = "'" + widget.name + "' is not pressed";
    return false;
  }
  // Released where it was pressed; if the widget has gone the release still reaches the press.
  auto* rt = dynamic_cast<RectTransform*>(widget.transform());
  ui->events().PointerUp(id, rt ? ui->ScreenCenter(*rt) : Vec2{});
  return true;
}

bool UiClickWidget(GameObject& widget, std::string* error) {
  Vec2 p;
  if (!AimAt(widget, p, error)) return false;
  int id = ScriptPointerId(widget);
  EventSystem& events = UiSystem::Find()->events();
  // Down and up share the point found before the press, so the click ends where it began even if a
  // press handler moves the widget.
  events.PointerDown(id, p);
  events.PointerUp(id, p);
  return true;
}

std::unique_ptr<Transform> MakeRectTransform(const nlohmann::json& rect, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Transform> {
    if (error) *error = why;
    return nullptr;
  };
  if (!rect.is_object()) return fail("expected an object, got " + std::string(rect.type_name()));
  auto rt = std::make_unique<RectTransform>();
  for (auto& [key, value] : rect.items()) {
    // Keys left out of the block keep the RectTransform's defaults. An unknown key or a malformed
    // pair fails the whole block, and the partly filled transform is destroyed on return.
    Vec2* field = key == "anchorMin"          ? &rt->anchorMin
                  : key == "anchorMax"        ? &rt->anchorMax
                  : key == "pivot"            ? &rt->pivot
                  : key == "anchoredPosition" ? &rt->anchoredPosition
                  : key == "sizeDelta"        ? &rt->sizeDelta
                                              : nullptr;
    if (!field) return fail("unknown key '" + key + "'");
    if (std::string e = ReadVec2(value, *field); !e.empty()) return fail(key + ": " + e);
  }
  return rt;
}

void InstallUiHooks() {
  SetRectTransformFactory(MakeRectTransform);

  WidgetHooks& hooks = WidgetHooks::Shared();
  hooks.press = UiPressWidget;
  hooks.release = UiReleaseWidget;
  hooks.click = UiClickWidget;

  RegisterDumpState("RectTransform", [](const Component& c) {
    auto& rt = static_cast<const RectTransform&>(c);
    UiSystem* ui = UiSystem::Find();
    Canvas* canvas = rt.rootCanvas();
    UiRect r = rt.CanvasBounds();
    if (ui && canvas) {
      // Canvas y runs up and screen y down, so the top-left corner on screen is the one at yMax.
      // The size only needs the scale: 100 by 50 units at scale 2 gives 200 by 100 pixels. Without
      // a UI system or a root canvas the bounds stay in canvas units.
      Vec2 a = canvas->CanvasToScreen({r.x, r.yMax()});
      float s = canvas->scaleFactor();
      r = {a.x, a.y, r.width * s, r.height * s};
    }
    return nlohmann::json{{"screenRect", {r.x, r.y, r.width, r.height}}};
  });
  RegisterDumpState("Text", [](const Component& c) {
    return nlohmann::json{{"text", static_cast<const Text&>(c).text}};
  });
  RegisterDumpState("Image", [](const Component& c) {
    auto& img = static_cast<const Image&>(c);
    // An image without a sprite reports null, which keeps the key present in the dump.
    return nlohmann::json{
        {"sprite", img.sprite ? nlohmann::json(img.sprite->path) : nlohmann::json(nullptr)},
        {"fillAmount", img.fillAmount}};
  });
  RegisterDumpState("Button", [](const Component& c) {
    return nlohmann::json{{"interactable", static_cast<const Button&>(c).interactable}};
  });
  RegisterDumpState("Toggle", [](const Component& c) {
    auto& t = static_cast<const Toggle&>(c);
    return nlohmann::json{{"isOn", t.isOn}, {"interactable", t.interactable}};
  });
  RegisterDumpState("InputField", [](const Component& c) {
    return nlohmann::json{{"text", static_cast<const InputField&>(c).text}};
  });
}

}  // namespace engine
