#pragma once
// The engine's share bridge, as an engine system. On the device the share sheet takes the app's
// focus and gives it back when the player returns. The desktop stand-in has nothing to put in
// front, so right after it ran the system reports the focus the app still has: a share that
// waits for focus to come back ends at once, as it would after a share sheet closed.
#include <memory>

#include "platform/android/desktop_share_bridge.h"
#include "platform/android/share_bridge.h"
#include "platform/engine/engine.h"

namespace engine::share {

class ShareSystem final : public System {
 public:
  /// Adds the system to `engine` with `bridge`; an engine that has one keeps it.
  static ShareSystem* Install(Engine& engine, std::unique_ptr<ShareBridge> bridge);
  /// The current engine's system; on first use, the desktop stand-in without a clipboard.
  static ShareSystem& Current();
  /// The desktop stand-in, writing its line to the engine's log.
  static std::unique_ptr<ShareBridge> DesktopBridge(DesktopShareBridge::Clipboard clipboard);

  ShareSystem(Engine& engine, std::unique_ptr<ShareBridge> bridge);

  /// Runs the share through the bridge (see above for the focus report off the device).
  void Share(const ShareIntent& intent);
  ShareBridge& bridge() { return *bridge_; }

 private:
  Engine& engine_;
  std::unique_ptr<ShareBridge> bridge_;
};

}  // namespace engine::share
