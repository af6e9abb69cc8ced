#pragma once
// The desktop stand-in for the share sheet: there is no Android bridge, so the message goes to
// the clipboard for the player to paste wherever they like.
#include <functional>
#include <string>

#include "platform/android/share_bridge.h"

namespace engine::share {

class DesktopShareBridge : public ShareBridge {
 public:
  /// Puts text on the system clipboard; true when it took it (the engine passes a wrapper of
  /// SDL_SetClipboardText, whose 0 means success).
  using Clipboard = std::function<bool(const std::string& text)>;
  /// Receives the one info line each share writes.
  using Log = std::function<void(const std::string& line)>;

  DesktopShareBridge(Clipboard clipboard, Log log);

  bool HasAndroidBridge() const override { return false; }
  /// Copies subject + "\n" + text to the clipboard and logs one line saying so (or that the
  /// clipboard refused it).
  void Share(const ShareIntent& intent) override;

 private:
  Clipboard clipboard_;
  Log log_;
};

}  // namespace engine::share
