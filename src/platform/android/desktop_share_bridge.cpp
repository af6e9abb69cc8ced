/*
 * Turns a share into one clipboard write followed by at most one log line. Either callback may be
 * empty.
 */
#include "platform/android/desktop_share_bridge.h"

#include <utility>

namespace engine::share {

DesktopShareBridge::DesktopShareBridge(Clipboard clipboard, Log log)
    : clipboard_(std::move(clipboard)), log_(std::move(log)) {}

void DesktopShareBridge::Share(const ShareIntent& intent) {
  // An empty clipboard_ short-circuits to false, so it is logged like a refusal rather than
  // throwing std::bad_function_call.
  const bool copied = clipboard_ && clipboard_(intent.subject + "\n" + intent.text);
  if (!log_) return;
  if (copied) {
    log_("Share: no Android share sheet on this desktop; the message was copied to the clipboard");
  } else {
    log_(
        "Share: no Android share sheet on this desktop, and the clipboard did not take the "
        "message");
  }
}

}  // namespace engine::share
