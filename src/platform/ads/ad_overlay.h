#pragma once
// How the house ads look: the SDK's BannerView and FullscreenAdView turned into overlay quads and
// text, drawn after the game's UI so that they cover it, and the player's taps on a full-screen
// ad. The window loop calls DrawAds each frame and hands pointer presses to TapAd first: while
// a full-screen ad is up, every press belongs to the ad.
#include <optional>

#include "platform/ads/ad_sdk.h"
#include "platform/engine/math.h"
#include "platform/render/font.h"
#include "platform/render/overlay.h"

namespace engine::ads {

/// Colours of the house ads.
struct AdPalette {
  static constexpr Color kBanner{0.16f, 0.52f, 0.33f};
  static constexpr Color kBannerText{1, 1, 1};
  static constexpr Color kBackdrop{0.06f, 0.07f, 0.11f};
  static constexpr Color kPanel{0.93f, 0.71f, 0.18f};
  static constexpr Color kPanelText{0.10f, 0.10f, 0.12f};
  static constexpr Color kTrack{0.25f, 0.25f, 0.30f};
  static constexpr Color kProgress{0.30f, 0.78f, 0.95f};
  static constexpr Color kClose{0.85f, 0.20f, 0.22f};
  static constexpr Color kCloseText{1, 1, 1};
};

/// Where the house ads sit on a screen of `width` x `height` pixels (origin top-left, y down).
struct AdLayout {
  float scale = 1;  ///< pixels per density-independent pixel
  std::optional<render::Rect> banner;
  /// The rest are set only while a full-screen ad is up.
  std::optional<render::Rect> backdrop;  ///< the whole screen
  std::optional<render::Rect> panel;
  std::optional<render::Rect> progressTrack;  ///< video and rewarded video
  float progress = 0;                         ///< 0..1 of the video played
  std::optional<render::Rect> closeButton;    ///< only once the ad may be closed
};

/// Pixels per density-independent pixel: ads are laid out for a short side of 360.
float AdScale(int width, int height);
AdLayout LayoutAds(const AdSdk& sdk, int width, int height);

/// Adds the visible banner and the full-screen ad (with its countdown, progress and close
/// button) to `overlay`.
void DrawAds(const AdSdk& sdk, int width, int height, render::Font& font,
             render::OverlayList& overlay);

/// A press at `screenPos` (pixels). While a full-screen ad is up the ad takes it (true) and a
/// press on its close button closes it; otherwise the press belongs to the game (false).
bool TapAd(AdSdk& sdk, Vec2 screenPos, int width, int height);

}  // namespace engine::ads
