/*
 * Checks desktop sharing from intent to outcome: TextShareIntent fills in a plain-text send, and
 * Share hands its subject and text to a clipboard callback, then reports through a log callback.
 * Both callbacks are injected here and record what they receive, so no real clipboard is touched.
 */
#include "platform/android/desktop_share_bridge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine::share {
namespace {

TEST(ShareIntent, TextShareIsAPlainTextSend) {
  const ShareIntent intent = TextShareIntent("Vornhallow", "body", "Share your high score");
  EXPECT_EQ(intent.action, "android.intent.action.SEND");
  EXPECT_EQ(intent.type, "text/plain");
  EXPECT_EQ(intent.subject, "Vornhallow");
  EXPECT_EQ(intent.text, "body");
  EXPECT_EQ(intent.chooserTitle, "Share your high score");
}

TEST(DesktopShareBridge, CopiesSubjectAndTextToTheClipboardAndSaysSo) {
  struct Case {
    const char* what;
    bool haveClipboard;
    bool clipboardTakes;
    const char* logMentions;
  };
  const Case cases[] = {
      {"clipboard takes it", true, true, "copied to the clipboard"},
      {"clipboard refuses", true, false, "did not take"},
      {"no clipboard at all", false, false, "did not take"},
  };
  const std::string text =
      "Hey! Checkout this amazing Parking game. Get it from the link below. \nCheers\n\n"
      "https://store.example/vornhallow";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> clipboard;
    std::vector<std::string> log;
    // Stays empty in the third case, so Share has no callback to call and must still log the same
    // message as for a refusal.
    DesktopShareBridge::Clipboard fake;
    if (c.haveClipboard) {
      fake = [&](const std::string& s) {
        clipboard.push_back(s);
        return c.clipboardTakes;
      };
    }
    DesktopShareBridge bridge(fake, [&](const std::string& line) { log.push_back(line); });
    EXPECT_FALSE(bridge.HasAndroidBridge());

    bridge.Share(TextShareIntent("Vornhallow", text, "Share your high score"));
    if (c.haveClipboard) {
      // Subject and text arrive joined by a newline in one call, and a refusal does not lead to a
      // second try.
      EXPECT_EQ(clipboard, std::vector<std::string>{"Vornhallow\n" + text});
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(c.logMentions), std::string::npos) << log[0];
  }
}

}  // namespace
}  // namespace engine::share
