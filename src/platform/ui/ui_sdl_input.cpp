/*
 * Turns SDL events into calls on the UI's event system, with positions converted to drawable
 * pixels. SetSizes has to run before the first event and again after a resize, because both the
 * mouse scale and the finger positions depend on it. Each finger borrows a slot whose index is its
 * pointer id from touch-down to lift. Handle's result tells the caller whether the event was
 * taken.
 */
#include "platform/ui/ui_sdl_input.h"

#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"

namespace engine {

void UiSdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth,
                          int drawableHeight) {
  // A window 1280 wide with a drawable of 2560 gives a scale of 2, so a mouse x of 100 becomes
  // 200. A width of zero falls back to 1 instead of dividing by zero.
  scaleX_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1;
  scaleY_ = windowHeight > 0 ? static_cast<float>(drawableHeight) / windowHeight : 1;
  drawableW_ = static_cast<float>(drawableWidth);
  drawableH_ = static_cast<float>(drawableHeight);
  ui_.SetScreenSize({drawableW_, drawableH_});
}

Vec2 UiSdlInput::FromWindow(float x, float y) const {
  return {x * scaleX_, y * scaleY_};
}

int UiSdlInput::FingerSlot(SDL_FingerID id, bool claim) {
  // Known fingers are looked up before a slot is claimed, so a second touch-down with the same id
  // gets its old slot back.
  for (int i = 0; i < kMaxFingers; ++i)
    if (used_[i] && fingers_[i] == id) return i;
  if (!claim) return -1;
  for (int i = 0; i < kMaxFingers; ++i)
    if (!used_[i]) {
      used_[i] = true;
      fingers_[i] = id;
      return i;
    }
  return -1;
}

bool UiSdlInput::Handle(const SDL_Event& e) {
  EventSystem& events = ui_.events();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      Vec2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN)
        events.PointerDown(EventSystem::kMousePointer, p);
      else
        events.PointerUp(EventSystem::kMousePointer, p);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      // Wheel events are sent to this remembered position, so it has to follow each real mouse
      // move.
      mouse_ = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      events.PointerMove(EventSystem::kMousePointer, mouse_);
      return true;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      events.Scroll(mouse_,
                    {flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      // Finger positions are fractions of the window.
      Vec2 p{e.tfinger.x * drawableW_, e.tfinger.y * drawableH_};
      // Only a touch-down may claim a slot. With ten fingers held, an eleventh gets -1, and its
      // later moves and lift find no slot either.
      int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) return false;
      if (e.type == SDL_FINGERDOWN) {
        events.PointerDown(slot, p);
      } else if (e.type == SDL_FINGERMOTION) {
        events.PointerMove(slot, p);
      } else {
        events.PointerUp(slot, p);
        // The slot is freed only after the release is sent, and the next new finger may then reuse
        // its index.
        used_[slot] = false;
      }
      return true;
    }
    case SDL_KEYDOWN: {
      // The first press reaches a focused field through the engine's keys; the repeats of a
      // held key only come here, so holding Backspace keeps deleting.
      InputField* f = e.key.repeat ? ui_.focusedInputField() : nullptr;
      if (!f) return false;
      switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE:
          f->Backspace();
          return true;
        case SDLK_DELETE:
          f->DeleteForward();
          return true;
        case SDLK_LEFT:
          f->MoveCaret(-1);
          return true;
        case SDLK_RIGHT:
          f->MoveCaret(+1);
          return true;
        default:
          return false;
      }
    }
    case SDL_TEXTINPUT:
      // Text counts as handled even when no field has focus; TypeText then drops it.
      ui_.TypeText(e.text.text);
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Pointers are cancelled, not released. With the slots emptied too, a late move or lift
        // from one of those fingers finds no slot and is ignored.
        events.CancelAll();
        used_.fill(false);
        return true;
      }
      return false;
    default:
      return false;
  }
}

// Buttons without a match become None, which UiSystem::SetPadButton ignores.
PadButton PadButtonFromSdl(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DPadRight;
    default:
      return PadButton::None;
  }
}

}  // namespace engine
