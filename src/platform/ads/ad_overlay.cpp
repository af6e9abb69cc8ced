/*
 * Places and draws the ads over the screen and handles taps on them. LayoutAds turns the SDK's
 * current state and the screen size into rectangles. DrawAds and TapAd each call it anew, so the
 * close button reacts where it was drawn as long as both get the same size and the ad's state has
 * not changed. Nothing is kept here between calls.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::ads {

namespace {

render::Rect Inset(const render::Rect& r, float by) {
  // The size stops at zero: a width of 6 inset by 4 gives 0, not -2.
  return {r.x + by, r.y + by, std::max(0.0f, r.width - 2 * by), std::max(0.0f, r.height - 2 * by)};
}

void Quad(render::OverlayList& overlay, const render::Rect& rect, Color color) {
  render::QuadCommand q;
  q.rect = rect;
  q.color = color;
  overlay.AddQuad(q);
}

void Label(render::OverlayList& overlay, render::Font& font, const render::Rect& rect,
           std::string_view text, float px, Color color) {
  render::TextStyle style;
  // Rounded to whole pixels and held at 1 or more, so a small scale cannot ask for a font of size
  // zero.
  style.fontSize = std::max(1, static_cast<int>(std::lround(px)));
  style.hAlign = render::HAlign::Center;
  style.vAlign = render::VAlign::Middle;
  style.richText = false;
  style.color = color;
  overlay.AddText(rect, font, nullptr, text, style);
}

const char* TitleOf(AdKind kind) {
  switch (kind) {
    case AdKind::kVideo:
      return "Vornhallow video";
    case AdKind::kRewarded:
      return "Rewarded video";
    default:
      return "Vornhallow house ad";
  }
}

}  // namespace

// Pixels per layout unit, 1 at a short side of 360: 1080 by 1920 gives 3, and so does 1920 by
// 1080. The floor of 0.25 applies below 90 pixels.
float AdScale(int width, int height) {
  return std::max(0.25f, static_cast<float>(std::min(width, height)) / 360.0f);
}

AdLayout LayoutAds(const AdSdk& sdk, int width, int height) {
  AdLayout layout;
  const float s = AdScale(width, height);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  layout.scale = s;

  if (const std::optional<BannerView> banner = sdk.VisibleBanner()) {
    const BannerDimensions dp = DimensionsOf(banner->size);
    const float bw = static_cast<float>(dp.width) * s;
    const float bh = static_cast<float>(dp.height) * s;
    switch (banner->position.edge) {
      case BannerEdge::kTop:
        layout.banner = render::Rect{(w - bw) / 2, 0, bw, bh};
        break;
      case BannerEdge::kBottom:
        layout.banner = render::Rect{(w - bw) / 2, h - bh, bw, bh};
        break;
      case BannerEdge::kCustom:
        // A custom position is in layout units like the banner's size, so it is scaled too; the
        // other two edges centre the banner.
        layout.banner = render::Rect{banner->position.x * s, banner->position.y * s, bw, bh};
        break;
    }
  }

  const std::optional<FullscreenAdView> ad = sdk.FullscreenAd();
  // Without a full-screen ad the panel, progress track and close button stay unset, and callers
  // test for that.
  if (!ad) return layout;
  layout.backdrop = render::Rect{0, 0, w, h};
  // The smaller of a share of the screen and a fixed size wins. At 1080 by 1920 the panel is 864
  // wide (80 percent, under 960) and 1260 high (420 units, under 1344).
  const float pw = std::min(w * 0.8f, 320 * s);
  const float ph = std::min(h * 0.7f, 420 * s);
  layout.panel = render::Rect{(w - pw) / 2, (h - ph) / 2, pw, ph};
  if (ad->kind == AdKind::kVideo || ad->kind == AdKind::kRewarded) {
    const float length = static_cast<float>(ad->secondsShown + ad->secondsLeft);
    // An ad of no length counts as finished, which also avoids dividing by zero; 6 seconds shown
    // and 9 left give 0.4.
    layout.progress =
        length > 0 ? std::clamp(static_cast<float>(ad->secondsShown) / length, 0.0f, 1.0f) : 1;
    layout.progressTrack =
        render::Rect{layout.panel->x + 16 * s, layout.panel->y + ph - 28 * s, pw - 32 * s, 10 * s};
  }
  if (ad->closeAvailable) {
    const float side = 40 * s;
    // Sits in the top right corner of the screen, not of the panel.
    layout.closeButton = render::Rect{w - side - 12 * s, 12 * s, side, side};
  }
  return layout;
}

void DrawAds(const AdSdk& sdk, int width, int height, render::Font& font,
             render::OverlayList& overlay) {
  const AdLayout layout = LayoutAds(sdk, width, height);
  const float s = layout.scale;
  if (layout.banner) {
    Quad(overlay, *layout.banner, AdPalette::kBanner);
    Label(overlay, font, Inset(*layout.banner, 4 * s), "Vornhallow: new levels every week",
          std::min(18 * s, layout.banner->height * 0.4f), AdPalette::kBannerText);
  }
  const std::optional<FullscreenAdView> ad = sdk.FullscreenAd();
  // LayoutAds sets backdrop and panel together, so this test also covers the panel dereferenced
  // below.
  if (!ad || !layout.backdrop) return;

  Quad(overlay, *layout.backdrop, AdPalette::kBackdrop);
  const render::Rect& panel = *layout.panel;
  Quad(overlay, panel, AdPalette::kPanel);
  Label(overlay, font, {panel.x, panel.y + 24 * s, panel.width, 48 * s}, TitleOf(ad->kind), 26 * s,
        AdPalette::kPanelText);
  Label(overlay, font, {panel.x, panel.y + panel.height * 0.35f, panel.width, 80 * s},
        "Park it perfectly.", 22 * s, AdPalette::kPanelText);

  // The countdown, formatted into a fixed buffer so a frame of the ad allocates nothing.
  char line[64] = "";
  // Rounded up, so with 0.2 seconds left the text still says 1.
  const int left = static_cast<int>(std::ceil(ad->secondsLeft));
  switch (ad->kind) {
    case AdKind::kInterstitial:
      if (!ad->closeAvailable) std::snprintf(line, sizeof line, "Close in %d s", left);
      break;
    case AdKind::kVideo:
      if (left > 0) std::snprintf(line, sizeof line, "%d s", left);
      break;
    case AdKind::kRewarded:
      if (ad->watchedToEnd) {
        std::snprintf(line, sizeof line, "Reward earned");
      } else {
        std::snprintf(line, sizeof line, "Reward in %d s", left);
      }
      break;
    case AdKind::kBanner:
      break;
  }
  // The line stays empty for an interstitial that can be closed and for a video that has run out.
  if (line[0] != '\0')
    Label(overlay, font, {panel.x, panel.y + panel.height - 90 * s, panel.width, 48 * s}, line,
          20 * s, AdPalette::kPanelText);

  if (layout.progressTrack) {
    Quad(overlay, *layout.progressTrack, AdPalette::kTrack);
    // A copy of the track, narrowed from the right: a track of 200 at progress 0.4 is filled for
    // 80.
    render::Rect done = *layout.progressTrack;
    done.width *= layout.progress;
    if (done.width > 0) Quad(overlay, done, AdPalette::kProgress);
  }
  if (layout.closeButton) {
    Quad(overlay, *layout.closeButton, AdPalette::kClose);
    Label(overlay, font, *layout.closeButton, "X", 24 * s, AdPalette::kCloseText);
  }
}

// Returns whether the ad took the tap. While a full-screen ad shows, that is true for the whole
// screen, though only a tap on an available close button closes it; banners take no taps here.
bool TapAd(AdSdk& sdk, Vec2 screenPos, int width, int height) {
  if (!sdk.IsFullscreenAdShowing()) return false;
  const AdLayout layout = LayoutAds(sdk, width, height);
  if (layout.closeButton && layout.closeButton->Contains(screenPos)) sdk.CloseFullscreenAd();
  return true;
}

}  // namespace engine::ads
