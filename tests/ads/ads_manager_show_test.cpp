// Which ad a show picks: the interstitial's three placements and the fall-through to the video,
// back-to-back interstitials, the rewarded video and the banner.
#include "ads_world.h"

namespace adstest {
namespace {

using game::AdsManager;
using game::AdType;

using AdsManagerShow = AdsWorld;

// Every placement and the video are loaded when a case starts, so each case first uses some up and
// then makes a single ShowAd call. The number in the "IAD Show" note is the position of the
// placement that was shown: 0 for default, 1 for Zone 1, 2 for Zone 2.
TEST_F(AdsManagerShow, InterstitialTriesItsThreePlacementsThenFallsThroughToTheVideo) {
  struct Case {
    const char* what;
    Strings usedUp;  // shown straight through the SDK beforehand, so no longer ready
    Strings notes;
    Strings shows;
  };
  const Case cases[] = {
      {"all ready",
       {},
       {"Trying to Show = INTERSTITIAL", "IAD Show 0"},
       {"show interstitial default"}},
      {"only the zones ready",
       {"interstitial default"},
       {"Trying to Show = INTERSTITIAL", "IAD Show 1"},
       {"show interstitial Zone 1"}},
      {"only Zone 2 ready",
       {"interstitial default", "interstitial Zone 1"},
       {"Trying to Show = INTERSTITIAL", "IAD Show 2"},
       {"show interstitial Zone 2"}},
      {"no interstitial, a video",
       {"interstitial default", "interstitial Zone 1", "interstitial Zone 2"},
       {"Trying to Show = INTERSTITIAL", "IAD not Available!", "VAD Show"},
       {"show video default"}},
      {"nothing ready",
       {"interstitial default", "interstitial Zone 1", "interstitial Zone 2", "video default"},
       {"Trying to Show = INTERSTITIAL", "IAD not Available!"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture has already been set up once when the loop starts, so it is torn down before
    // being built again. Without a new engine, ads used up by one case would be missing in the
    // next.
    TearDown();
    SetUp();
    AdsManager* m = StartedManager();
    for (const std::string& ad : c.usedUp) {
      if (ad == "video default") {
        Sdk().ShowVideo("default");
      } else {
        // The text is cut at its first space, because a placement name can hold one itself:
        // "interstitial Zone 1" has its space at index 12, and the rest from index 13 is "Zone 1".
        Sdk().ShowInterstitial(ad.substr(ad.find(' ') + 1));
      }
    }
    // Marked after the direct shows, which would otherwise be counted as the manager's own.
    Mark(m);
    m->ShowAd(AdType::INTERSTITIAL);
    EXPECT_EQ(Notes(m), c.notes);
    EXPECT_EQ(ActionsSinceMark(), c.shows) << "no show loads anything";
  }
}

TEST_F(AdsManagerShow, TwoInterstitialsInARowAreBothShown) {
  AdsManager* m = StartedManager();
  EXPECT_TRUE(m->IsShowIAdTime());
  Mark(m);
  m->ShowAd(AdType::INTERSTITIAL);
  // This frame lasts 0.1 s and a load takes 1 s, so default cannot be back yet and the second show
  // has to move on to Zone 1.
  Frames(1);
  EXPECT_TRUE(m->IsShowIAdTime());
  m->ShowAd(AdType::INTERSTITIAL);
  EXPECT_EQ(ActionsSinceMark(), (Strings{"show interstitial default", "show interstitial Zone 1"}));
}

TEST_F(AdsManagerShow, VideoInterstitialShowsWhenReadyAndIsSilentOtherwise) {
  AdsManager* m = StartedManager();
  Mark(m);
  m->ShowAd(AdType::VIDEOINTERSTITIAL);
  EXPECT_EQ(Notes(m), (Strings{"Trying to Show = VIDEOINTERSTITIAL", "VAD Show"}));
  EXPECT_EQ(ActionsSinceMark(), Strings{"show video default"});
  Mark(m);
  m->ShowAd(AdType::VIDEOINTERSTITIAL);  // used up: only a video loaded again shows
  EXPECT_EQ(Notes(m), Strings{"Trying to Show = VIDEOINTERSTITIAL"});
  EXPECT_TRUE(ActionsSinceMark().empty());
}

TEST_F(AdsManagerShow, RewardedAvailabilityIsTheSdksReadinessAlone) {
  AdsManager* m = StartedManager();
  EXPECT_TRUE(m->isRewardedAdAvailable());
  // Shown behind the manager's back: its answer must change although it took no part in the show.
  Sdk().ShowRewardedVideo("default");
  EXPECT_FALSE(m->isRewardedAdAvailable());
  Mark(m);
  m->ShowAd(AdType::REWARDED);
  EXPECT_EQ(Notes(m), (Strings{"Trying to Show = REWARDED", "RAD not Available!"}));
  EXPECT_TRUE(ActionsSinceMark().empty());
}

TEST_F(AdsManagerShow, BannerShowsWhenReadyOtherwiseRequestsAnother) {
  AdsManager* m = StartedManager();
  Mark(m);
  // A banner is already loaded from start-up, so the call shows it at once with the given
  // position, and no load is made.
  m->RequestBannerWithSpecs(engine::ads::BannerSize::kLarge,
                            engine::ads::BannerPosition::Custom(10, 20));
  EXPECT_EQ(ActionsSinceMark(), Strings{"show banner default"});
  ASSERT_TRUE(Sdk().VisibleBanner());
  EXPECT_EQ(Sdk().VisibleBanner()->position, engine::ads::BannerPosition::Custom(10, 20));

  Mark(m);
  m->RequestAd(AdType::BANNER);  // a fresh banner of the stored size; not shown when it comes
  EXPECT_EQ(Notes(m), (Strings{"Request Ad. Type = BANNER", "Hiding banner"}));
  EXPECT_EQ(ActionsSinceMark(), (Strings{"hide banner default", "load banner default"}));
  Mark(m);
  m->ShowAd(AdType::BANNER);  // still loading: asks again
  EXPECT_EQ(ActionsSinceMark(), (Strings{"hide banner default", "load banner default"}));
  // One second is exactly the load time. The banner is now ready but stays hidden until the next
  // ShowAd.
  Frames(1, 1.0);
  EXPECT_FALSE(Sdk().VisibleBanner());
  m->ShowAd(AdType::BANNER);
  ASSERT_TRUE(Sdk().VisibleBanner());
  // The size given to RequestBannerWithSpecs has survived the two requests made since.
  EXPECT_EQ(Sdk().VisibleBanner()->size, engine::ads::BannerSize::kLarge);
}

}  // namespace
}  // namespace adstest
