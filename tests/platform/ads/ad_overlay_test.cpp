/*
 * Checks where ads are drawn and who gets the input while one is up. LayoutAds turns the SDK's
 * state into rectangles in drawable pixels, TapAd applies a tap for the same drawable size, and
 * AdSdlInput does so for SDL events; both return true when the input belongs to the ad. The tests
 * load an ad, pump a second so that the load ends, show it, and pump on to the moment they need.
 * Ad time passes through Pump, so nothing waits in real time.
 */
#include <gtest/gtest.h>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_sdl_input.h"
#include "tests/support/ad_test_support.h"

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
  // Worked out at scale 2: a banner 640 wide is centred at (1280 - 640) / 2 = 320, the bottom one
  // starts at 720 - 100 = 620, and the custom position 10, 20 becomes 20, 40. The large banner is
  // twice as high as the standard one.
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
    // Only a full-screen ad has a backdrop; a banner covers no more than its own rectangle.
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
  // Two seconds in there is no button to hit, yet the tap is still taken and never reaches the
  // game.
  EXPECT_TRUE(TapAd(s.sdk, {kW - 30.0f, 30.0f}, kW, kH));
  EXPECT_TRUE(s.sdk.IsFullscreenAdShowing());

  // 2 + 3 makes exactly five seconds, so the button has to be there at the limit itself.
  s.sdk.Pump(3);
  // A layout is a snapshot, so it is asked for again once time has moved.
  layout = LayoutAds(s.sdk, kW, kH);
  ASSERT_TRUE(layout.closeButton);
  // A little inside the button's corner, taken from the layout so that the test does not depend on
  // where the button sits.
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
  // The part already played, 6 / 15 = 0.4, and not the part left.
  EXPECT_NEAR(layout.progress, 0.4f, 1e-5);
  EXPECT_TRUE(layout.closeButton);
}

}  // namespace
}  // namespace engine::ads

namespace engine::ads {
namespace {

// A left press at x, y in window units. `which` names the device, so a caller can pass
// SDL_TOUCH_MOUSEID for a press that SDL derives from a touch.
SDL_Event MouseDown(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(AdSdlInput, AFullscreenAdTakesTheInputAndItsCloseButtonTheTap) {
  StartedSdk s;
  AdSdlInput input(s.sdk);
  input.SetSizes(640, 360, kW, kH);  // HiDPI: two drawable pixels per window unit
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(input.Handle(key)) << "no ad: the game's";

  s.sdk.LoadRewardedVideo("default");
  s.sdk.Pump(1);
  s.sdk.ShowRewardedVideo("default");
  // A rewarded video has its close button from the first moment. For an interstitial this optional
  // would still be empty here.
  const render::Rect close = *LayoutAds(s.sdk, kW, kH).closeButton;
  // The centre of the button is in drawable pixels and mouse events are in window units, so both
  // coordinates are halved.
  const int wx = static_cast<int>((close.x + close.width / 2) / 2);
  const int wy = static_cast<int>((close.y + close.height / 2) / 2);
  EXPECT_TRUE(input.Handle(key));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(input.Handle(quit)) << "quitting stays the window's";
  // One touch can arrive as a finger event and as a derived mouse press. The second is swallowed
  // without effect, or a single touch would count twice.
  EXPECT_TRUE(input.Handle(MouseDown(wx, wy, SDL_TOUCH_MOUSEID)));
  EXPECT_TRUE(s.sdk.IsFullscreenAdShowing()) << "the made-up mouse press of a touch is no tap";
  // Window point 10, 180 is drawable point 20, 360: on the ad, but off its button.
  EXPECT_TRUE(input.Handle(MouseDown(10, 180)));
  EXPECT_TRUE(s.sdk.IsFullscreenAdShowing());
  EXPECT_TRUE(input.Handle(MouseDown(wx, wy)));
  EXPECT_FALSE(s.sdk.IsFullscreenAdShowing());
  // Closing only queues the reward record; a pump of zero seconds delivers it without moving time.
  s.sdk.Pump(0);
  ASSERT_EQ(s.listener.rewards.size(), 1u);
  EXPECT_FALSE(s.listener.rewards[0].valid) << "left early";
}

TEST(AdSdlInput, AFingerOnTheCloseButtonClosesTheAd) {
  StartedSdk s;
  AdSdlInput input(s.sdk);
  input.SetSizes(kW, kH, kW, kH);
  s.sdk.LoadRewardedVideo("default");
  s.sdk.Pump(1);
  s.sdk.ShowRewardedVideo("default");
  const render::Rect close = *LayoutAds(s.sdk, kW, kH).closeButton;
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 1;
  // SDL gives finger positions as fractions of the window from 0 to 1, so the button's centre is
  // divided by the full size.
  finger.tfinger.x = (close.x + close.width / 2) / kW;
  finger.tfinger.y = (close.y + close.height / 2) / kH;
  EXPECT_TRUE(input.Handle(finger));
  EXPECT_FALSE(s.sdk.IsFullscreenAdShowing());
}

// The interstitial the Next and Home buttons put up closes from the keyboard and a controller
// once its close button is shown, and no sooner.
TEST(AdSdlInput, CloseKeysAndControllerBCloseAnInterstitialOnceItsButtonIsShown) {
  struct Case {
    const char* what;
    SDL_Event event;
  };
  // Only the scancode is filled in, so these presses are recognised by the key's place and not by
  // its key code.
  auto key = [](SDL_Scancode sc) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = sc;
    return e;
  };
  SDL_Event padB{};
  padB.type = SDL_CONTROLLERBUTTONDOWN;
  padB.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  const Case cases[] = {{"Escape", key(SDL_SCANCODE_ESCAPE)},
                        {"Enter", key(SDL_SCANCODE_RETURN)},
                        {"keypad Enter", key(SDL_SCANCODE_KP_ENTER)},
                        {"Backspace", key(SDL_SCANCODE_BACKSPACE)},
                        {"controller B", padB}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartedSdk s;
    AdSdlInput input(s.sdk);
    input.SetSizes(kW, kH, kW, kH);
    s.sdk.LoadInterstitial("default");
    s.sdk.Pump(1);
    s.sdk.ShowInterstitial("default");
    // Four seconds are too early and 4 + 1.5 = 5.5 are enough. The same event is taken both times
    // but closes the ad only the second time.
    s.sdk.Pump(4);
    EXPECT_TRUE(input.Handle(c.event));
    EXPECT_TRUE(s.sdk.IsFullscreenAdShowing()) << "no close button yet";
    s.sdk.Pump(1.5);
    ASSERT_TRUE(LayoutAds(s.sdk, kW, kH).closeButton);
    EXPECT_TRUE(input.Handle(c.event));
    EXPECT_FALSE(s.sdk.IsFullscreenAdShowing());
  }
}

TEST(AdSdlInput, OtherKeysButtonsAndKeyRepeatsLeaveTheAdUp) {
  StartedSdk s;
  AdSdlInput input(s.sdk);
  s.sdk.LoadInterstitial("default");
  s.sdk.Pump(1);
  s.sdk.ShowInterstitial("default");
  // Past the five seconds the ad could be closed, so it stays up only because these inputs are the
  // wrong ones.
  s.sdk.Pump(6);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_SPACE;
  EXPECT_TRUE(input.Handle(e));
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  e.key.repeat = 1;  // held since before the button came: not a press of it
  EXPECT_TRUE(input.Handle(e));
  // SDL_Event is a union whose key and controller fields share storage, so the event starts
  // afresh.
  e = {};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  EXPECT_TRUE(input.Handle(e));
  EXPECT_TRUE(s.sdk.IsFullscreenAdShowing());
}

}  // namespace
}  // namespace engine::ads
