#pragma once
// SDL's input while a full-screen house ad is up: the ad takes every pointer, touch, key and
// controller event; a press on its close button closes it, and so do Escape (and the back
// button), Enter, Backspace and a controller's B once that button is shown, so a player
// without a mouse is never stuck behind an ad. The window loop offers each
// event here first and hands it on (to the UI, the keyboard state) only when this returns false.
#include <SDL.h>

#include "platform/ads/ad_sdk.h"
#include "platform/engine/math.h"

namespace engine::ads {

class AdSdlInput {
 public:
  explicit AdSdlInput(AdSdk& sdk) : sdk_(sdk) {}

  /// The window's size in screen coordinates and its drawable size in pixels (HiDPI), as the
  /// ads are drawn at the drawable size.
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  /// True when a full-screen ad took `e`; the event then goes nowhere else.
  bool Handle(const SDL_Event& e);
  /// The keys that work the close button.
  static bool IsCloseKey(SDL_Scancode scancode);

 private:
  void Tap(Vec2 drawablePos);

  AdSdk& sdk_;
  float scaleX_ = 1, scaleY_ = 1;
  int drawableW_ = 1280, drawableH_ = 720;
};

}  // namespace engine::ads
