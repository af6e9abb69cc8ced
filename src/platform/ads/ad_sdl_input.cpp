/*
 * Turns SDL events into taps and close requests for a full-screen ad, converting each pointer
 * position to drawable pixels first, because TapAd lays the ad out at that size.
 */
#include "platform/ads/ad_sdl_input.h"

#include <algorithm>

#include "platform/ads/ad_overlay.h"

namespace engine::ads {

void AdSdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth,
                          int drawableHeight) {
  // A size of 0 becomes 1, which keeps the divisions below defined.
  drawableW_ = std::max(1, drawableWidth);
  drawableH_ = std::max(1, drawableHeight);
  // A 640 wide window with a 1280 wide drawable gives 2, so a mouse press at x 100 lands on pixel
  // 200.
  scaleX_ = static_cast<float>(drawableW_) / static_cast<float>(std::max(1, windowWidth));
  scaleY_ = static_cast<float>(drawableH_) / static_cast<float>(std::max(1, windowHeight));
}

// TapAd's result is dropped because Handle claims the press whether or not it hit the close
// button.
void AdSdlInput::Tap(Vec2 drawablePos) {
  TapAd(sdk_, drawablePos, drawableW_, drawableH_);
}

bool AdSdlInput::IsCloseKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_BACKSPACE:
      return true;
    default:
      return false;
  }
}

bool AdSdlInput::Handle(const SDL_Event& e) {
  if (!sdk_.IsFullscreenAdShowing()) return false;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // A touch also arrives as a mouse press that SDL made up; the finger event counts.
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        Tap({static_cast<float>(e.button.x) * scaleX_, static_cast<float>(e.button.y) * scaleY_});
      return true;
    case SDL_FINGERDOWN:
      // Finger positions are fractions of the window, hence the drawable size as factor. Touches
      // that SDL made from the mouse are skipped, as the mouse event already counted.
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
        Tap({e.tfinger.x * static_cast<float>(drawableW_),
             e.tfinger.y * static_cast<float>(drawableH_)});
      return true;
    case SDL_KEYDOWN:
      // Repeats are ignored, so a key held down since before the ad cannot close it.
      if (!e.key.repeat && IsCloseKey(e.key.keysym.scancode)) sdk_.CloseFullscreenAd();
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) sdk_.CloseFullscreenAd();
      return true;
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      return true;
    default:
      return false;  // window, focus and quit events stay the window's
  }
}

}  // namespace engine::ads
