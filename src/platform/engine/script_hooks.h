#pragma once
// Pointer touches and screenshots for the script runner and the test world. The UI layer fills
// the pointer hooks (a real press through its event system) while its types are registered: they
// work the same in every engine. What only one world can answer, its frame and what its ad layer
// draws over it, is each engine's own (Engine::scriptHooks()). Without a UI hook a touch invokes
// the object's "onPointerDown", "onPointerUp" and "onClick" Event fields directly, so scripts run
// before any widget exists.
#include <functional>
#include <string>

namespace engine {

class Engine;
class GameObject;

enum class ScreenshotOutcome { kSaved, kNoRenderer, kFailed };

/// Shared by every engine, set only while the types are registered.
struct WidgetHooks {
  std::function<bool(GameObject& widget, std::string* error)> press;
  std::function<bool(GameObject& widget, std::string* error)> release;
  /// Pointer down, up and click on the widget.
  std::function<bool(GameObject& widget, std::string* error)> click;

  static WidgetHooks& Shared();
};

/// One engine's: filled by the systems of its world (renderer or window, ad layer).
struct ScriptHooks {
  /// Saves the frame to `file`. Without a way to draw at all it answers kNoRenderer (a script
  /// step goes on with a warning); a frame that cannot be written is kFailed.
  std::function<ScreenshotOutcome(const std::string& file, std::string* error)> screenshot;
  /// A click on something drawn over the game that is no object (a house ad's close button,
  /// "AdClose"). False when `name` is none of its own; otherwise true, with `*clicked` saying
  /// whether the press did its work and `*error` why not.
  std::function<bool(const std::string& name, bool* clicked, std::string* error)> overlayClick;
};

/// The active object a pointer step means: by name, or "@Method" for the active object one of
/// whose Event fields calls Method. Null and `error` when there is none.
GameObject* FindWidget(Engine& engine, const std::string& name, std::string* error);
/// An active object named `query`, or (":Type") one carrying a component of that type.
GameObject* FindActive(Engine& engine, const std::string& query);

bool PressWidget(GameObject& widget, std::string* error);
bool ReleaseWidget(GameObject& widget, std::string* error);
bool ClickWidget(GameObject& widget, std::string* error);
/// Saves `engine`'s frame (the current engine's without one).
ScreenshotOutcome TakeScreenshot(Engine& engine, const std::string& file, std::string* error);
ScreenshotOutcome TakeScreenshot(const std::string& file, std::string* error);

}  // namespace engine
