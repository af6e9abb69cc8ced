/*
 * Builds plain-text share intents by moving the strings in; action and type keep the struct's
 * defaults.
 */
#include "platform/android/share_bridge.h"

#include <utility>

namespace engine::share {

ShareIntent TextShareIntent(std::string subject, std::string text, std::string chooserTitle) {
  ShareIntent intent;
  intent.subject = std::move(subject);
  intent.text = std::move(text);
  intent.chooserTitle = std::move(chooserTitle);
  return intent;
}

}  // namespace engine::share
