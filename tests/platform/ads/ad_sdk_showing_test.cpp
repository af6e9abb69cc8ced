/*
 * Checks what happens once an ad is ready: showing, counting down, closing, rewarding and hiding.
 * Show and close calls change the visible state at once, while the listener's reports wait for the
 * next Pump, so the tests read the state first and then pump zero seconds to hear the rest. A
 * full-screen ad ages with Pump, and its kind decides from when CloseFullscreenAd succeeds. A
 * rewarded video also leaves a reward record, valid only if it was watched to the end and
 * validation is on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ad_sdk.h"
#include "tests/support/ad_test_support.h"

namespace engine::ads {
namespace {

using vhtest::StartedSdk;

// The one second covers the load and delivers its event before the show, so the ad's own clock
// still stands at zero on return. A banner is no full-screen ad, so that kind does nothing.
void LoadAndShow(AdSdk& sdk, AdKind kind) {
  switch (kind) {
    case AdKind::kInterstitial:
      sdk.LoadInterstitial("default");
      sdk.Pump(1);
      return sdk.ShowInterstitial("default");
    case AdKind::kVideo:
      sdk.LoadVideo("default");
      sdk.Pump(1);
      return sdk.ShowVideo("default");
    case AdKind::kRewarded:
      sdk.LoadRewardedVideo("default");
      sdk.Pump(1);
      return sdk.ShowRewardedVideo("default");
    case AdKind::kBanner:
      return;
  }
}

// Full-screen house ads: interstitial close button after 5 s, video of 10 s closable after 5 s,
// rewarded video of 15 s that may be left at any time.
TEST(AdSdkShowing, FullscreenAdsCountDownAndCloseWhenAllowed) {
  struct Case {
    const char* what;
    AdKind kind;
    bool validates;
    std::vector<double> frames;  // pumped while the ad is up, in seconds
    double secondsLeft;
    bool closes;
    std::vector<std::string> heardAfterClose;
  };
  // Many small steps, as in real frames. 0.1 has no exact binary form, so the sum may miss 5 by a
  // rounding error, and the close button must be there all the same.
  const std::vector<double> fiveSeconds(50, 0.1);
  const std::vector<double> fifteenSeconds(150, 0.1);
  // For an interstitial, secondsLeft counts down to the close button: 5 - 4.5 = 0.5. For videos it
  // counts down to the end: 10 - 4 = 6 and 15 - 3 = 12. That is why the video closed after five
  // seconds still has 5 left.
  const Case cases[] = {
      {"interstitial before its close button",
       AdKind::kInterstitial,
       true,
       {2.0, 2.5},
       0.5,
       false,
       {}},
      {"interstitial with its close button", AdKind::kInterstitial, true, fiveSeconds, 0, true, {}},
      {"video before its close button", AdKind::kVideo, true, {4.0}, 6.0, false, {}},
      {"video closed after five seconds", AdKind::kVideo, true, fiveSeconds, 5.0, true, {}},
      {"rewarded closed early",
       AdKind::kRewarded,
       true,
       {3.0},
       12.0,
       true,
       {"reward invalid default"}},
      {"rewarded watched to the end",
       AdKind::kRewarded,
       true,
       fifteenSeconds,
       0,
       true,
       {"reward valid default"}},
      {"rewarded watched, validation off",
       AdKind::kRewarded,
       false,
       fifteenSeconds,
       0,
       true,
       {"reward invalid default"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartedSdk s;
    s.sdk.Testing().SetRewardValidates(c.validates);
    LoadAndShow(s.sdk, c.kind);
    // Drops the report of the load, so that the list compared at the end holds only what closing
    // brought.
    s.listener.Take();
    ASSERT_TRUE(s.sdk.IsFullscreenAdShowing());
    for (double dt : c.frames) s.sdk.Pump(dt);

    // Taken before the close, because afterwards there may be no ad to look at.
    const auto view = s.sdk.FullscreenAd();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->kind, c.kind);
    EXPECT_EQ(view->placement, "default");
    EXPECT_NEAR(view->secondsLeft, c.secondsLeft, 1e-6);
    EXPECT_EQ(view->closeAvailable, c.closes);
    // The result tells whether the ad really closed; a refused call leaves it up and queues
    // nothing.
    EXPECT_EQ(s.sdk.CloseFullscreenAd(), c.closes);
    EXPECT_EQ(s.sdk.IsFullscreenAdShowing(), !c.closes);
    EXPECT_TRUE(s.listener.lines.empty());  // the reward record waits for the pump
    s.sdk.Pump(0);
    EXPECT_EQ(s.listener.Take(), c.heardAfterClose);
  }
}

TEST(AdSdkShowing, HeadlessShowsCompleteAtOnce) {
  struct Case {
    AdKind kind;
    bool validates;
    std::vector<std::string> heard;
  };
  // A headless show counts as watched to the end, so only the validation setting decides whether
  // the reward is valid.
  const Case cases[] = {
      {AdKind::kInterstitial, true, {}},
      {AdKind::kVideo, true, {}},
      {AdKind::kRewarded, true, {"reward valid default"}},
      {AdKind::kRewarded, false, {"reward invalid default"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AdKindName(c.kind));
    StartedSdk s(/*headless=*/true);
    s.sdk.Testing().SetRewardValidates(c.validates);
    LoadAndShow(s.sdk, c.kind);
    s.listener.Take();
    // The ad is over without any pump after the show, even for an interstitial that otherwise
    // needs five seconds. Only the reward record still waits.
    EXPECT_FALSE(s.sdk.IsFullscreenAdShowing());
    s.sdk.Pump(0);
    EXPECT_EQ(s.listener.Take(), c.heard);
  }
}

TEST(AdSdkShowing, AShownAdIsUsedUpAndAnotherCannotShowOverIt) {
  StartedSdk s;
  s.sdk.LoadInterstitial("default");
  s.sdk.LoadInterstitial("Zone 1");
  s.sdk.Pump(1);
  s.listener.Take();
  s.sdk.ShowInterstitial("default");
  // The ad is used up when it is shown, not when it is closed, so a new one may be loaded
  // meanwhile.
  EXPECT_FALSE(s.sdk.IsInterstitialReady("default"));
  s.sdk.ShowInterstitial("Zone 1");  // refused while the first is up, and stays ready
  s.sdk.Pump(0);
  EXPECT_EQ(s.listener.Take(), std::vector<std::string>{"error interstitial Zone 1"});
  EXPECT_EQ(s.listener.adEvents.back().error.code, AdErrorCode::kAlreadyShowing);
  EXPECT_EQ(s.sdk.FullscreenAd()->placement, "default");
  EXPECT_TRUE(s.sdk.IsInterstitialReady("Zone 1"));
  EXPECT_FALSE(s.sdk.CloseFullscreenAd());  // no close button yet
}

TEST(AdSdkShowing, BannerShowsAtItsPositionUntilHiddenOrReplaced) {
  StartedSdk s;
  s.sdk.RequestBanner(BannerSize::kLarge, "default");
  s.sdk.Pump(1);
  ASSERT_TRUE(s.sdk.IsBannerReady("default"));

  s.sdk.ShowBanner(BannerPosition::Top(), "default");
  ASSERT_TRUE(s.sdk.VisibleBanner());
  EXPECT_EQ(s.sdk.VisibleBanner()->size, BannerSize::kLarge);
  EXPECT_EQ(s.sdk.VisibleBanner()->position, BannerPosition::Top());
  EXPECT_EQ(s.sdk.VisibleBanner()->adUnit, "b-default");

  s.sdk.HideBanner("Zone 1");  // another tag's banner: this one stays
  EXPECT_TRUE(s.sdk.VisibleBanner());
  s.sdk.HideBanner("default");
  EXPECT_FALSE(s.sdk.VisibleBanner());
  EXPECT_TRUE(s.sdk.IsBannerReady("default"));  // a hidden banner can be shown again

  s.sdk.ShowBanner(BannerPosition::Custom(10, 20), "default");
  EXPECT_EQ(s.sdk.VisibleBanner()->position, BannerPosition::Custom(10, 20));

  s.sdk.RequestBanner(BannerSize::kStandard, "default");  // a new banner replaces the shown one
  // The old banner goes at the request, not when the new one arrives. Until the load ends there is
  // nothing to show, and the new banner needs its own ShowBanner call.
  EXPECT_FALSE(s.sdk.VisibleBanner());
  EXPECT_FALSE(s.sdk.IsBannerReady("default"));
  s.sdk.Pump(1);
  s.sdk.ShowBanner(BannerPosition::Bottom(), "default");
  EXPECT_EQ(s.sdk.VisibleBanner()->size, BannerSize::kStandard);
  EXPECT_EQ(s.sdk.VisibleBanner()->position, BannerPosition::Bottom());
}

TEST(AdSdkShowing, AdsArePersonalisedOnlyWithConsent) {
  struct Case {
    ConsentStatus atLoad;
    ConsentStatus atShow;
    bool personalised;
  };
  // Consent has to hold both at the load and at the show. A change in either direction between the
  // two gives an ad that is not personalised.
  const Case cases[] = {
      {ConsentStatus::kYes, ConsentStatus::kYes, true},
      {ConsentStatus::kNo, ConsentStatus::kNo, false},
      {ConsentStatus::kNotSet, ConsentStatus::kNotSet, false},
      {ConsentStatus::kYes, ConsentStatus::kNo, false},  // withdrawn after the load
      {ConsentStatus::kNo, ConsentStatus::kYes, false},  // loaded without targeting
  };
  for (const Case& c : cases) {
    // Packs both states into one number for the failure message: the tens are the state at the
    // load, the units the state at the show.
    SCOPED_TRACE(static_cast<int>(c.atLoad) * 10 + static_cast<int>(c.atShow));
    StartedSdk s;
    s.sdk.SetConsentStatus(c.atLoad);
    s.sdk.RequestBanner(BannerSize::kStandard, "default");
    s.sdk.LoadInterstitial("default");
    s.sdk.Pump(1);
    s.sdk.SetConsentStatus(c.atShow);
    s.sdk.ShowBanner(BannerPosition::Top(), "default");
    // The banner does not stand in the way of a full-screen ad, so both can be checked together.
    s.sdk.ShowInterstitial("default");
    EXPECT_EQ(s.sdk.VisibleBanner()->personalised, c.personalised);
    EXPECT_EQ(s.sdk.FullscreenAd()->personalised, c.personalised);
  }
}

TEST(AdSdkShowing, ListenersMayLeaveOrAskForMoreDuringDelivery) {
  StartedSdk s;
  // Removes itself in the middle of a delivery. The loop over the listeners has to survive that,
  // and the video event that follows in the same pump must no longer reach it.
  struct Leaver : AdSdkListener {
    AdSdk* sdk = nullptr;
    int heard = 0;
    void OnAdAvailable(const AdEvent&) override {
      ++heard;
      sdk->RemoveListener(this);
    }
  } leaver;
  struct Asker : AdSdkListener {
    AdSdk* sdk = nullptr;
    void OnAdAvailable(const AdEvent& e) override {
      // The unknown tag makes this call fail. The error is queued during the delivery and must
      // wait for the next pump instead of slipping into the running one.
      if (e.IsInterstitial()) sdk->ShowRewardedVideo("nowhere");  // its error comes later
    }
  } asker;
  leaver.sdk = &s.sdk;
  asker.sdk = &s.sdk;
  s.sdk.AddListener(&leaver);
  s.sdk.AddListener(&asker);
  // Were it registered twice, it would ask twice, and the last check would find two errors instead
  // of one.
  s.sdk.AddListener(&asker);  // added once only
  s.sdk.LoadInterstitial("default");
  s.sdk.LoadVideo("default");
  s.sdk.Pump(1);
  EXPECT_EQ(leaver.heard, 1);
  EXPECT_EQ(s.listener.Take(), (std::vector<std::string>{"available interstitial default",
                                                         "available video default"}));
  s.sdk.Pump(0);
  EXPECT_EQ(s.listener.Take(), std::vector<std::string>{"error rewarded nowhere"});
}

}  // namespace
}  // namespace engine::ads
