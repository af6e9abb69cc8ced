#pragma once
// Feeds SDL's pointer, text and window events to the UI: the left mouse button is the mouse
// pointer, every finger a pointer of its own, typed text goes to the focused input field, and
// losing focus lets go of every pointer (a window that loses focus never sees the release).
// Events SDL synthesises (mouse events from touches, touches from the mouse) are skipped, so a
// tap is one press, not two. Key repeats edit a focused input field (the engine's keys see
// only the first press). Controller buttons map to PadButton with PadButtonFromSdl.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/engine/math.h"
#include "platform/ui/pad_buttons.h"

namespace engine {

class UiSystem;

class UiSdlInput {
 public:
  explicit UiSdlInput(UiSystem& ui) : ui_(ui) {}

  /// The window's size in screen coordinates and its drawable size in pixels (HiDPI).
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  /// Handles `e` if it concerns the UI; true when it did.
  bool Handle(const SDL_Event& e);

  /// Fingers held at once; more are ignored until one lifts.
  static constexpr int kMaxFingers = 10;

 private:
  Vec2 FromWindow(float x, float y) const;
  int FingerSlot(SDL_FingerID id, bool claim);

  UiSystem& ui_;
  float scaleX_ = 1, scaleY_ = 1;
  float drawableW_ = 1280, drawableH_ = 720;
  /// Where the mouse was last seen: the wheel turns what lies under it.
  Vec2 mouse_;
  std::array<SDL_FingerID, kMaxFingers> fingers_{};
  std::array<bool, kMaxFingers> used_{};
};

/// The PadButton of an SDL game-controller button (PadButton::None for others).
PadButton PadButtonFromSdl(int sdlControllerButton);

}  // namespace engine
