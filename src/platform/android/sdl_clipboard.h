#pragma once
// The desktop clipboard for the share stand-in: SDL's, which works once the window has started
// SDL's video; before that it refuses and the stand-in says so in its line.
#include "platform/android/desktop_share_bridge.h"

namespace engine::share {

DesktopShareBridge::Clipboard SdlClipboard();

}  // namespace engine::share
