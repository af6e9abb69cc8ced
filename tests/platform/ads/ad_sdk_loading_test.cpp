/*
 * Checks what the ad SDK reports about loads: which event each ad kind and outcome gives, when,
 * and in what order. Calls only queue their result; the listener hears of it inside Pump, which
 * also moves the SDK's clock. A test therefore makes its calls, pumps until the latency is over,
 * and reads what the listener recorded. Latency, fill rate and errors are set per kind through
 * Testing(), and chance fills are drawn from a seed, so every run gives the same result.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ads/ad_sdk.h"
#include "tests/support/ad_test_support.h"

namespace engine::ads {
namespace {

using vhtest::RecordingAdListener;
using vhtest::StartedSdk;
using vhtest::TestSettings;

// Turns a kind into its own load call, so that one loop can test them all. Without a default case
// the compiler can warn when a new kind is missing here.
void LoadKind(AdSdk& sdk, AdKind kind, const std::string& tag) {
  switch (kind) {
    case AdKind::kBanner:
      return sdk.RequestBanner(BannerSize::kStandard, tag);
    case AdKind::kInterstitial:
      return sdk.LoadInterstitial(tag);
    case AdKind::kVideo:
      return sdk.LoadVideo(tag);
    case AdKind::kRewarded:
      return sdk.LoadRewardedVideo(tag);
  }
}

bool ReadyKind(AdSdk& sdk, AdKind kind, const std::string& tag) {
  switch (kind) {
    case AdKind::kBanner:
      return sdk.IsBannerReady(tag);
    case AdKind::kInterstitial:
      return sdk.IsInterstitialReady(tag);
    case AdKind::kVideo:
      return sdk.IsVideoReady(tag);
    case AdKind::kRewarded:
      return sdk.IsRewardedVideoReady(tag);
  }
  // Reached only by a value outside the four kinds, which counts as not ready.
  return false;
}

enum class Outcome { kFilled, kNoFill, kError };

TEST(AdSdkLoading, EveryKindReportsItsOutcomeAfterItsLatency) {
  for (AdKind kind : kAllAdKinds) {
    for (Outcome outcome : {Outcome::kFilled, Outcome::kNoFill, Outcome::kError}) {
      SCOPED_TRACE(std::string(AdKindName(kind)) + " outcome " +
                   std::to_string(static_cast<int>(outcome)));
      StartedSdk s;
      // With two seconds of latency, 1.5 is still silent and 1.5 + 0.5 = 2.0 lands exactly on the
      // end, which must already report.
      s.sdk.Testing().SetLoadLatency(kind, 2.0);
      // A rate of 0 makes the missing fill certain, whatever the seed draws.
      if (outcome == Outcome::kNoFill) s.sdk.Testing().SetFillRate(kind, 0.0);
      if (outcome == Outcome::kError) {
        s.sdk.Testing().SetLoadError(kind, AdError{AdErrorCode::kInternal, "house server away"});
      }
      LoadKind(s.sdk, kind, "default");
      s.sdk.Pump(1.5);
      EXPECT_TRUE(s.listener.lines.empty());
      EXPECT_FALSE(ReadyKind(s.sdk, kind, "default"));
      s.sdk.Pump(0.5);

      const char* heading = outcome == Outcome::kFilled   ? "available "
                            : outcome == Outcome::kNoFill ? "not available "
                                                          : "error ";
      // Comparing the whole list also proves that nothing else was heard. Take empties the lines
      // but leaves adEvents, which is read next.
      EXPECT_EQ(s.listener.Take(),
                std::vector<std::string>{heading + std::string(AdKindName(kind)) + " default"});
      ASSERT_EQ(s.listener.adEvents.size(), 1u);
      const AdEvent& e = s.listener.adEvents[0];
      // Exactly the one kind test holds.
      EXPECT_EQ(e.IsBanner(), kind == AdKind::kBanner);
      EXPECT_EQ(e.IsInterstitial(), kind == AdKind::kInterstitial);
      EXPECT_EQ(e.IsVideo(), kind == AdKind::kVideo);
      EXPECT_EQ(e.IsRewarded(), kind == AdKind::kRewarded);
      // The event carries the ad unit that the settings give for this tag and kind, not the tag
      // itself.
      EXPECT_EQ(e.adUnit, TestSettings().AdUnit("default", kind));
      switch (outcome) {
        case Outcome::kFilled:
          EXPECT_EQ(e.error.ToString(), "");
          break;
        case Outcome::kNoFill:
          EXPECT_EQ(e.error.code, AdErrorCode::kNoFill);
          EXPECT_NE(e.error.ToString().find("(code 3)"), std::string::npos);
          break;
        case Outcome::kError:
          EXPECT_EQ(e.error.ToString(), "house server away (code 7)");
          break;
      }
      // Only a filled load leaves an ad that can be shown.
      EXPECT_EQ(ReadyKind(s.sdk, kind, "default"), outcome == Outcome::kFilled);
    }
  }
}

TEST(AdSdkLoading, CallsThatCannotBeServedReportAnAdError) {
  struct Case {
    const char* what;
    bool started;
    std::function<void(AdSdk&)> call;
    std::string heard;
    AdErrorCode code;
  };
  // A tag is known per kind: "Zone 1" serves interstitials in other tests but has no banner unit,
  // so it gives the same code as the unknown "Zone 3". Before start-up the answer is kNotStarted,
  // even for a valid tag.
  const Case cases[] = {
      {"load before start-up", false, [](AdSdk& sdk) { sdk.LoadInterstitial("default"); },
       "error interstitial default", AdErrorCode::kNotStarted},
      {"show before start-up", false, [](AdSdk& sdk) { sdk.ShowRewardedVideo("default"); },
       "error rewarded default", AdErrorCode::kNotStarted},
      {"unknown tag", true, [](AdSdk& sdk) { sdk.LoadInterstitial("Zone 3"); },
       "error interstitial Zone 3", AdErrorCode::kUnknownPlacement},
      {"kind without a unit under the tag", true,
       [](AdSdk& sdk) { sdk.RequestBanner(BannerSize::kStandard, "Zone 1"); },
       "error banner Zone 1", AdErrorCode::kUnknownPlacement},
      {"show without a ready ad", true, [](AdSdk& sdk) { sdk.ShowInterstitial("Zone 2"); },
       "error interstitial Zone 2", AdErrorCode::kNotReady},
      {"banner show without a ready banner", true,
       [](AdSdk& sdk) { sdk.ShowBanner(BannerPosition::Top(), "default"); }, "error banner default",
       AdErrorCode::kNotReady},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built by hand and not through StartedSdk, because two of the cases need an SDK that has not
    // been started.
    AdSdk sdk({.settings = TestSettings()});
    RecordingAdListener listener;
    sdk.AddListener(&listener);
    if (c.started) {
      sdk.Start();
      // Lets the start-up finish and throws away what it reported, so that only the event of the
      // call below is left to compare.
      sdk.Pump(1);
      listener.Take();
    }
    c.call(sdk);
    EXPECT_TRUE(listener.lines.empty());  // nothing is heard outside the pump
    sdk.Pump(0);
    EXPECT_EQ(listener.Take(), std::vector<std::string>{c.heard});
    ASSERT_FALSE(listener.adEvents.empty());
    EXPECT_EQ(listener.adEvents.back().error.code, c.code);
    EXPECT_FALSE(listener.adEvents.back().error.ToString().empty());
  }
}

TEST(AdSdkLoading, LoadsEndingTogetherReportInRequestOrder) {
  StartedSdk s;
  s.sdk.LoadInterstitial("Zone 2");
  s.sdk.Pump(0.5);
  s.sdk.LoadInterstitial("default");
  s.sdk.LoadInterstitial("Zone 1");
  s.sdk.LoadRewardedVideo("default");
  // Events within one pump are ordered by the time they end, and by request where the ends
  // coincide. The video was asked for last but ends at 0.5 + 0.25 = 0.75 seconds, before all
  // others; Zone 2 has half a second's start on the remaining three, which end together.
  s.sdk.Testing().SetLoadLatency(AdKind::kVideo, 0.25);
  s.sdk.LoadVideo("default");
  s.sdk.Pump(1.0);  // within this step: the video ends first, then Zone 2, then the rest
  EXPECT_EQ(s.listener.Take(), (std::vector<std::string>{
                                   "available video default", "available interstitial Zone 2",
                                   "available interstitial default",
                                   "available interstitial Zone 1", "available rewarded default"}));
}

TEST(AdSdkLoading, ALoadedAdIsNotLoadedTwice) {
  // Three calls give one event. A repeated load is dropped silently, with neither a second ad nor
  // an error.
  StartedSdk s;
  s.sdk.LoadInterstitial("default");
  s.sdk.LoadInterstitial("default");  // already on its way
  s.sdk.Pump(1);
  s.sdk.LoadInterstitial("default");  // already ready
  s.sdk.Pump(1);
  EXPECT_EQ(s.listener.Take(), std::vector<std::string>{"available interstitial default"});
}

TEST(AdSdkLoading, FillDrawsFollowTheSeed) {
  // Makes 64 draws with the given seed and returns them as a string, F for a fill and a dash for
  // none, so that two runs can be compared at once.
  auto outcomes = [](std::uint64_t seed) {
    StartedSdk s(false, seed);
    s.sdk.Testing().SetFillRate(AdKind::kRewarded, 0.5);
    std::string out;
    for (int i = 0; i < 64; ++i) {
      s.sdk.LoadRewardedVideo("default");
      s.sdk.Pump(1);
      const bool ready = s.sdk.IsRewardedVideoReady("default");
      out += ready ? 'F' : '-';
      // A ready ad would make the next load do nothing, so each filled one is shown and closed to
      // force a new draw in the next round.
      if (ready) {
        s.sdk.ShowRewardedVideo("default");
        s.sdk.CloseFullscreenAd();
      }
    }
    return out;
  };
  const std::string first = outcomes(99);
  EXPECT_EQ(outcomes(99), first);
  // At a rate of one half, 64 equal draws are next to impossible, and with a fixed seed this check
  // cannot pass on one run and fail on the next.
  EXPECT_NE(first.find('F'), std::string::npos);
  EXPECT_NE(first.find('-'), std::string::npos);
}

}  // namespace
}  // namespace engine::ads
