#pragma once
// The UI's engine system: it knows the screen size, the enabled canvases and the widgets with
// hotkeys; it finds the widget under a point, builds the frame's draw list and, at the end of
// every frame, turns held hotkeys and controller buttons into pointers held on their widgets and
// feeds the keys of a focused input field.
//
// The window layer reports the drawable size (SetScreenSize), pointers (events()), typed text
// (TypeText) and controller buttons (SetPadButton); the overlay renderer asks for BuildDrawList.
#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/pad_buttons.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_geometry.h"

namespace engine {

class Canvas;
class RectTransform;
class UIBehaviour;
class InputField;
class FocusScope;
struct RectLayout;
struct GroupState;

class UiSystem : public System {
 public:
  explicit UiSystem(Engine& engine);

  /// The current engine's UI system, nullptr when none was installed.
  static UiSystem* Find();
  /// Adds the UI system to `engine` unless it has one; returns it.
  static UiSystem& Install(Engine& engine);

  /// Drawable size in pixels (HiDPI: the drawable, not the window).
  void SetScreenSize(Vec2 pixels) { screen_ = pixels; }
  /// The player's UI size on top of each canvas's own scaling (1 = as designed).
  void SetUserScale(float scale) { userScale_ = scale; }
  float userScale() const { return userScale_; }
  Vec2 screenSize() const { return screen_; }

  EventSystem& events() { return events_; }
  const EventSystem& events() const { return events_; }
  /// Keyboard and controller focus of the screens with a FocusScope.
  FocusNavigator& focus() { return focus_; }
  const FocusNavigator& focus() const { return focus_; }

  /// A controller button went down or up (the window layer, scripts, tests).
  void SetPadButton(PadButton b, bool down);
  bool GetPadButton(PadButton b) const;
  /// Text typed on the keyboard (UTF-8), for the focused input field.
  void TypeText(std::string_view utf8);
  /// The input field that has the keyboard, nullptr if none.
  InputField* focusedInputField() const;

  /// The object of the topmost raycast target under `screenPos`, nullptr if none.
  GameObject* Raycast(Vec2 screenPos) const;
  /// Every command of the enabled canvases, in draw order (appended to `out`).
  void BuildDrawList(UiDrawList& out) const;
  /// Every interactable selectable of the enabled canvases with its scope and screen bounds, in
  /// draw order; `top` becomes the last (topmost) enabled FocusScope, or nullptr.
  void CollectFocusables(std::vector<Focusable>& out, FocusScope*& top) const;
  /// True when an enabled root canvas draws with a sorting order above `sortingOrder` (a dialog
  /// over a screen), counting one that is closing this frame.
  bool AnyCanvasAbove(int sortingOrder) const;
  /// The centre of a widget's rectangle in screen pixels.
  Vec2 ScreenCenter(const RectTransform& rt) const;
  /// A screen point in the own space of `rt` (pivot at the origin, canvas units).
  Vec2 ScreenToLocal(const RectTransform& rt, Vec2 screenPos) const;
  /// The screen pixels of one canvas unit of `rt`'s canvas (1 outside any canvas).
  float ScaleOf(const RectTransform& rt) const;

  // Bookkeeping by the components.
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  void AddHotkeyOwner(UIBehaviour* b);
  /// Enabled masks; the walk only looks for them while there are some.
  void CountMask(int delta) { masks_ += delta; }
  void RemoveHotkeyOwner(UIBehaviour* b);

  /// Hotkeys and input-field keys, once the frame's input and updates are done.
  void EndFrame(double unscaledDt) override;
  void Shutdown() override;

  /// The pointer id a hotkey holds on `go` with.
  static int HotkeyPointerId(const GameObject& go);

 private:
  struct Visit {
    const GameObject& go;
    const RectLayout& layout;
    const GroupState& group;
    const Canvas& canvas;
    /// Own space of the object to screen pixels.
    UiAffine toScreen;
    /// A mask above clips the object to this screen rectangle; nullptr when none does.
    const UiRect* clip;
  };
  /// Calls `f(Visit)` for every active object of every root canvas, in draw order.
  template <class F>
  void Walk(F&& f) const;
  template <class F>
  void WalkObject(const Canvas& canvas, const UiAffine& canvasToScreen, const GameObject& go,
                  const RectLayout& layout, const GroupState& group, const UiRect* clip,
                  F& f) const;
  void SortCanvases() const;
  void PollHotkeys();
  void PollInputFieldKeys();
  void AddFocusRing(UiDrawList& out, const UiRect& bounds, float scale, const Component* source,
                    const UiRect* clip) const;

  Engine& engine_;
  Vec2 screen_{1280, 720};
  float userScale_ = 1.0f;
  EventSystem events_;
  FocusNavigator focus_;
  int masks_ = 0;
  mutable std::vector<Focusable> focusables_;
  mutable std::vector<Canvas*> canvases_;
  long long canvasSerial_ = 0;
  std::vector<UIBehaviour*> hotkeyOwners_;
  struct Hold {
    Ref<GameObject> go;
    int pointerId = 0;
    bool wanted = false;
  };
  std::vector<Hold> holds_;
  std::vector<Hold> holdsScratch_;
  std::array<bool, static_cast<size_t>(PadButton::Count)> pad_{};
};

}  // namespace engine
