// The share button over the real start scene: the analytics event on every press, one share at
// a time, the intent as the phone gets it, and the desktop stand-in that ends at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/analytics_service.h"
#include "core/constants.h"
#include "cross_promotion_world.h"
#include "menus/native_android_share_to_particular_app.h"
#include "platform/android/share_system.h"

namespace {

using game::NativeAndroidShareToParticularApp;

constexpr const char* kEvent = "AnalyticEvent_Design = (Pressed_Share)";
constexpr const char* kStandIn = "Share: no Android share sheet on this desktop";

/// The phone's side: takes the intent; the app's focus then goes and comes back when the test
/// says so.
class RecordingBridge : public engine::share::ShareBridge {
 public:
  explicit RecordingBridge(std::vector<engine::share::ShareIntent>* sent) : sent_(sent) {}
  bool HasAndroidBridge() const override { return true; }
  void Share(const engine::share::ShareIntent& intent) override { sent_->push_back(intent); }

 private:
  std::vector<engine::share::ShareIntent>* sent_;
};

NativeAndroidShareToParticularApp* MakeButton(menustest::StartSceneWorld& s) {
  game::AnalyticsService::Get().reachability().SetOverride(true);
  return s.w.engine().CreateGameObject("Share")->AddComponent<NativeAndroidShareToParticularApp>();
}

TEST(Share, OnTheDesktopTwoQuickPressesSendTwoEventsAndShareOnceThatEndsAtOnce) {
  menustest::StartSceneWorld s;
  NativeAndroidShareToParticularApp* share = MakeButton(s);
  s.w.StepFrames(1);

  share->ShareText();
  share->ShareText();
  EXPECT_EQ(s.w.CountLines(kEvent), 2);
  EXPECT_EQ(s.w.CountLines(kStandIn), 1);  // headless: no clipboard, only the line
  s.w.StepFrames(1);
  EXPECT_FALSE(share->IsProcessing());

  share->ShareText();
  EXPECT_EQ(s.w.CountLines(kEvent), 3);
  EXPECT_EQ(s.w.CountLines(kStandIn), 2);

  // Without the player's focus the share waits for it to come back.
  s.w.StepFrames(1);
  s.w.engine().SetFocus(false);
  share->ShareText();
  s.w.StepFrames(3);
  EXPECT_TRUE(share->IsProcessing());
  share->ShareText();
  EXPECT_EQ(s.w.CountLines(kEvent), 5);
  EXPECT_EQ(s.w.CountLines(kStandIn), 3);
  s.w.engine().SetFocus(true);
  s.w.StepFrames(1);
  EXPECT_FALSE(share->IsProcessing());
}

TEST(Share, OnThePhoneTheIntentCarriesTitleTextAndLinkAndTheShareLastsUntilFocusReturns) {
  std::vector<engine::share::ShareIntent> sent;
  menustest::StartSceneWorld s([&sent](engine::Engine& e) {
    engine::share::ShareSystem::Install(e, std::make_unique<RecordingBridge>(&sent));
  });
  const std::string shipped = game::Constants::appLink;
  game::Constants::appLink = "https://store.example/vornhallow";
  NativeAndroidShareToParticularApp* share = MakeButton(s);
  game::Constants::appLink = shipped;
  s.w.StepFrames(1);

  share->ShareText();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].action, "android.intent.action.SEND");
  EXPECT_EQ(sent[0].type, "text/plain");
  EXPECT_EQ(sent[0].subject, "Vornhallow");
  EXPECT_EQ(sent[0].text,
            "Hey! Checkout this amazing Parking game. Get it from the link below. \nCheers\n\n"
            "https://store.example/vornhallow");
  EXPECT_EQ(sent[0].chooserTitle, "Share your high score");

  s.w.StepFrames(2);
  s.w.engine().SetFocus(false);  // the chooser is in front
  s.w.StepFrames(2);
  share->ShareText();  // a press meanwhile: the event, nothing else
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(s.w.CountLines(kEvent), 2);
  EXPECT_TRUE(share->IsProcessing());
  s.w.engine().SetFocus(true);  // the player is back
  s.w.StepFrames(1);
  EXPECT_FALSE(share->IsProcessing());
  share->ShareText();
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(s.w.CountLines(kStandIn), 0);
}

}  // namespace
