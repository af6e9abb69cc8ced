#pragma once
// The phone's share sheet behind an interface. On the device an implementation makes the
// intent (action SEND, the type, the subject and text extras), wraps it in a chooser with the
// chooser title and starts it on the current activity. Other platforms have no Android bridge
// and put a stand-in behind the same call.
#include <string>

namespace engine::share {

/// The share intent, field by field as the Android calls take it.
struct ShareIntent {
  std::string action = "android.intent.action.SEND";  ///< Intent.ACTION_SEND
  std::string type = "text/plain";                    ///< setType
  std::string subject;                                ///< putExtra(EXTRA_SUBJECT, ...)
  std::string text;                                   ///< putExtra(EXTRA_TEXT, ...)
  std::string chooserTitle;                           ///< Intent.createChooser(intent, title)
};

/// A plain-text share of `subject` and `text` under the chooser title `chooserTitle`.
ShareIntent TextShareIntent(std::string subject, std::string text, std::string chooserTitle);

class ShareBridge {
 public:
  virtual ~ShareBridge() = default;
  /// True where the Android classes can be reached (on the device).
  virtual bool HasAndroidBridge() const = 0;
  /// Runs the share: on the device the chooser is started on the current activity and the app
  /// loses focus until the player returns; elsewhere the platform's stand-in runs.
  virtual void Share(const ShareIntent& intent) = 0;
};

}  // namespace engine::share
