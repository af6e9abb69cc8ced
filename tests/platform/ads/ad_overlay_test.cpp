#include <gtest/gtest.h>

#include "ad_test_support.h"
#include "platform/ads/ad_overlay.h"

namespace engine::ads {
namespace {

using vhtest::StartedSdk;

constexpr int kW = 1280, kH = 720;  // scale 2: a standard banner is 640 x 100 pixels

TEST(AdOverlay, BannerSitsAtItsEdgeInDensityIndependentPixels) {
  struct Case {
    const char* what;
    BannerSize size;
    BannerPosition position;
    render::Rect rect;
  };
  const Case cases[] = {
      {"top", BannerSize::kStandard, BannerPosition::Top(), {320, 0, 640, 100}},
      {"bottom", BannerSize::kStandard, BannerPosition::Bottom(), {320, 620, 640, 100}},
      {"custom", BannerSize::kLarge, BannerPosition::Custom(10, 20), {20, 40, 640, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartedSdk s;
    s.sdk.RequestBanner(c.size, "default");
    s.sdk.Pump(1);
    EXPECT_FALSE(LayoutAds(s.sdk, kW, kH).banner) << "nothing until shown";
    s.sdk.ShowBanner(c.position, "default");
    const AdLayout layout = LayoutAds(s.sdk, kW, kH);
    ASSERT_TRUE(layout.banner);
    EXPECT_FLOAT_EQ(layout.banner->x, c.rect.x);
    EXPECT_FLOAT_EQ(layout.banner->y, c.rect.y);
    EXPECT_FLOAT_EQ(layout.banner->width, c.rect.width);
    EXPECT_FLOAT_EQ(layout.banner->height, c.rect.height);
    EXPECT_FALSE(layout.backdrop);
  }
}

TEST(AdOverlay, AFullscreenAdTakesEveryTapAndClosesOnlyFromItsButton) {
  StartedSdk s;
  EXPECT_FALSE(TapAd(s.sdk, {10, 10}, kW, kH)) << "no ad: the tap is the game's";
  s.sdk.LoadInterstitial("default");
  s.sdk.Pump(1);
  s.sdk.ShowInterstitial("default");
  s.sdk.Pump(2);
  AdLayout layout = LayoutAds(s.sdk, kW, kH);
  ASSERT_TRUE(layout.backdrop);
  EXPECT_FALSE(layout.closeButton) << "the close button comes after five seconds";
  EXPECT_TRUE(TapAd(s.sdk, {kW - 30.0f, 30.0f}, kW, kH));
  EXPECT_TRUE(s.sdk.IsFullscreenAdShowing());

  s.sdk.Pump(3);
  layout = LayoutAds(s.sdk, kW, kH);
  ASSERT_TRUE(layout.closeButton);
  const Vec2 onClose{layout.closeButton->x + 5, layout.closeButton->y + 5};
  EXPECT_TRUE(TapAd(s.sdk, {kW / 2.0f, kH / 2.0f}, kW, kH));  // the panel: taken, stays up
  EXPECT_TRUE(s.sdk.IsFullscreenAdShowing());
  EXPECT_TRUE(TapAd(s.sdk, onClose, kW, kH));
  EXPECT_FALSE(s.sdk.IsFullscreenAdShowing());
}

TEST(AdOverlay, RewardedVideoShowsItsProgressAndMayBeLeftAtOnce) {
  StartedSdk s;
  s.sdk.LoadRewardedVideo("default");
  s.sdk.Pump(1);
  s.sdk.ShowRewardedVideo("default");
  s.sdk.Pump(6);  // 6 of 15 seconds
  const AdLayout layout = LayoutAds(s.sdk, kW, kH);
  ASSERT_TRUE(layout.progressTrack);
  EXPECT_NEAR(layout.progress, 0.4f, 1e-5);
  EXPECT_TRUE(layout.closeButton);
}

}  // namespace
}  // namespace engine::ads
