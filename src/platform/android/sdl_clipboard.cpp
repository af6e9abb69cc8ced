/*
 * Adapts SDL's zero-on-success clipboard call to the bool callback the share bridge expects.
 */
#include "platform/android/sdl_clipboard.h"

#include <SDL.h>

namespace engine::share {

DesktopShareBridge::Clipboard SdlClipboard() {
  return [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; };
}

}  // namespace engine::share
