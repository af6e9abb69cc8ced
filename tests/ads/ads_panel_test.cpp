// The ad test panel's buttons and the banner holder.
#include "ads/show_banner_handling.h"
#include "ads/test_ad_listner.h"
#include "ads_world.h"
#include "core/ads_link.h"
#include "core/toolbox.h"
#include "platform/engine/registry.h"

namespace adstest {
namespace {

using engine::ads::BannerPosition;
using game::AdsManager;
using game::TestAdListner;

// Adds the panel to the ad world. Buttons are pressed through the type registry and not by a
// direct call, so a method that is renamed or left unregistered fails the test instead of leaving
// a dead button.
class AdsPanel : public AdsWorld {
 protected:
  TestAdListner* OpenPanel() {
    return engine_->CreateGameObject("AdTestPanel")->AddComponent<TestAdListner>();
  }
  /// Presses a panel button as its binding does: by method name.
  static void Press(TestAdListner* panel, const char* button) {
    // A fatal assertion returns from Press alone, so the calling test carries on with its next
    // line after a failure here.
    ASSERT_TRUE(engine::Registry::Get().Call(*panel, button, {})) << button;
  }
};

// LoadBAD is the one button with two "Not Initialized" notes: it makes a request and then a show,
// and each is refused separately.
TEST_F(AdsPanel, UntilInitialisedOnlyHideBannerReachesTheSdk) {
  struct Case {
    const char* button;
    Strings notes;
    Strings sdkCalls;
  };
  const Case cases[] = {
      {"LoadBAD", {"Request Ad. Type = BANNER", "Not Initialized", "Not Initialized"}, {}},
      {"ShowBanner", {"Not Initialized"}, {}},
      {"HideBanner", {"Hiding banner"}, {"hide banner default"}},
      {"LoadIAD", {"Request Ad. Type = INTERSTITIAL", "Not Initialized"}, {}},
      {"ShowIAD", {"Not Initialized"}, {}},
      {"LoadVAD", {"Request Ad. Type = VIDEOINTERSTITIAL", "Not Initialized"}, {}},
      {"ShowVAD", {"Not Initialized"}, {}},
      {"LoadRAD", {"Request Ad. Type = REWARDED", "Not Initialized"}, {}},
      {"ShowRAD", {"Not Initialized"}, {}},
  };
  // Created but never ticked, so the SDK is not started while the buttons are pressed.
  AdsManager* m = MakeManager();
  TestAdListner* panel = OpenPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Mark(m);
    Press(panel, c.button);
    EXPECT_EQ(Notes(m), c.notes);
    EXPECT_EQ(CallsSinceMark(), c.sdkCalls);
  }
  EXPECT_EQ(m->BannerAdPosition(), BannerPosition::Bottom()) << "LoadBAD stored the bottom edge";
}

// Follows the banner's position from the panel to a banner holder. The position is kept in the
// manager, so whoever asked last decides where the next show puts the banner.
TEST_F(AdsPanel, LoadBadRequestsTwiceAndKeepsTheBottomUntilABannerHolderSwitchesOn) {
  AdsManager* m = StartedManager();
  TestAdListner* panel = OpenPanel();
  Mark(m);
  Press(panel, "LoadBAD");  // its own request leaves no banner ready for its show
  // The banner from start-up is dropped by the request, so the show that follows finds none ready
  // and asks again. That gives two pairs of hide and load.
  EXPECT_EQ(ActionsSinceMark(), (Strings{"hide banner default", "load banner default",
                                         "hide banner default", "load banner default"}));
  // Lets the 1 s load finish; before that, ShowBanner would just ask for another banner.
  Frames(1, 1.0);
  Press(panel, "ShowBanner");
  ASSERT_TRUE(Sdk().VisibleBanner());
  EXPECT_EQ(Sdk().VisibleBanner()->position, BannerPosition::Bottom());
  Press(panel, "HideBanner");
  EXPECT_FALSE(Sdk().VisibleBanner());
  // Hiding does not use the banner up, so it can be shown again without a load.
  Press(panel, "ShowBanner");
  EXPECT_EQ(Sdk().VisibleBanner()->position, BannerPosition::Bottom()) << "still the bottom";

  engine::GameObject* screen = engine_->CreateGameObject("ScreenWithBanner");
  // No frame is needed: adding the component to an active object is enough to make the request.
  screen->AddComponent<game::ShowBannerHandling>();  // switched on: asks for the top
  ASSERT_TRUE(Sdk().VisibleBanner());
  EXPECT_EQ(Sdk().VisibleBanner()->position, BannerPosition::Top());
  EXPECT_EQ(Sdk().VisibleBanner()->size, engine::ads::BannerSize::kStandard);
  EXPECT_EQ(m->BannerAdPosition(), BannerPosition::Top());
}

TEST_F(AdsPanel, BannerHolderAsksAgainEachTimeItIsSwitchedOn) {
  AdsManager* m = StartedManager();
  engine::GameObject* screen = engine_->CreateGameObject("ScreenWithBanner");
  screen->AddComponent<game::ShowBannerHandling>();
  EXPECT_TRUE(Sdk().VisibleBanner());
  // Hidden first, so that the banner seen at the end can have come from nothing but switching the
  // holder on again.
  m->HideBannerAd();  // the main menu hides it
  screen->SetActive(false);
  EXPECT_FALSE(Sdk().VisibleBanner());
  Mark(m);
  screen->SetActive(true);
  // The holder shows the banner that was hidden and does not load a new one.
  EXPECT_EQ(ActionsSinceMark(), Strings{"show banner default"});
  EXPECT_TRUE(Sdk().VisibleBanner());
}

TEST_F(AdsPanel, TheLoadingScreensHookHidesTheBannerThroughTheManager) {
  AdsManager* m = StartedManager();
  m->RequestBannerWithSpecs(engine::ads::BannerSize::kStandard, BannerPosition::Top());
  ASSERT_TRUE(Sdk().VisibleBanner());
  // What core's loading screen calls when it goes: the manager published in Toolbox.
  ASSERT_EQ(game::Toolbox::Ads(), static_cast<game::AdsLink*>(m));
  game::Toolbox::Ads()->HideBannerAd();
  EXPECT_FALSE(Sdk().VisibleBanner());
  EXPECT_EQ(Notes(m).back(), "Hiding banner");
}

TEST_F(AdsPanel, TheLoadAndShowButtonsServeEachKind) {
  struct Case {
    AdKind kind;
    const char* load;
    const char* show;
    Strings shows;
  };
  // The interstitial has to come before the video. ShowIAD falls through to a ready video, so with
  // the video filled first its opening check for no actions would fail.
  const Case cases[] = {
      {AdKind::kInterstitial, "LoadIAD", "ShowIAD", {"show interstitial default"}},
      {AdKind::kVideo, "LoadVAD", "ShowVAD", {"show video default"}},
      {AdKind::kRewarded, "LoadRAD", "ShowRAD", {"show rewarded default"}},
  };
  // Set before the manager starts, so that the loads made on configuration all come back empty.
  for (AdKind kind : engine::ads::kAllAdKinds) Sdk().Testing().SetFillRate(kind, 0);
  AdsManager* m = StartedManager();  // nothing was filled
  TestAdListner* panel = OpenPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show);
    Mark(m);
    Press(panel, c.show);
    EXPECT_TRUE(ActionsSinceMark().empty());
    // Only this case's kind is filled from here on; the kinds still to come stay empty until their
    // own turn.
    Sdk().Testing().SetFillRate(c.kind, 1);
    Press(panel, c.load);
    // The load takes 1 s, so the ad is ready at the end of this frame.
    Frames(1, 1.0);
    Mark(m);
    Press(panel, c.show);
    EXPECT_EQ(ActionsSinceMark(), c.shows);
  }
}

TEST_F(AdsPanel, WithoutAManagerTheButtonsOnlyWriteAnErrorLine) {
  std::vector<std::string> errors;
  engine_->log().AddSink([&](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  });
  TestAdListner* panel = OpenPanel();
  Press(panel, "ShowIAD");
  engine_->CreateGameObject("ScreenWithBanner")->AddComponent<game::ShowBannerHandling>();
  // One line comes from the button and one from the banner holder. The count is asserted because
  // the next line indexes into the list.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("ShowIAD"), std::string::npos);
  // Reads the whole call list without a mark: with no manager, nothing has even started the SDK.
  EXPECT_TRUE(Sdk().Calls().empty());
}

}  // namespace
}  // namespace adstest
