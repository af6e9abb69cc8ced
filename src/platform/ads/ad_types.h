#pragma once
// The records the ad SDK hands to the game: kinds, consent, banner choices, errors and events.
#include <string>
#include <string_view>

namespace engine::ads {

enum class AdKind { kBanner, kInterstitial, kVideo, kRewarded };
inline constexpr AdKind kAllAdKinds[] = {AdKind::kBanner, AdKind::kInterstitial, AdKind::kVideo,
                                         AdKind::kRewarded};
/// "banner", "interstitial", "video", "rewarded" (also the keys of the settings file).
std::string_view AdKindName(AdKind kind);

/// The three-valued answers of the privacy settings.
enum class ConsentStatus { kNotSet, kYes, kNo };

/// Banner sizes, in density-independent pixels.
enum class BannerSize {
  kStandard,         ///< 320 x 50
  kLarge,            ///< 320 x 100
  kMediumRectangle,  ///< 300 x 250
  kLeaderboard,      ///< 728 x 90
};
struct BannerDimensions {
  int width;
  int height;
};
BannerDimensions DimensionsOf(BannerSize size);

enum class BannerEdge { kTop, kBottom, kCustom };

/// Where a banner is drawn: centred on the top or bottom edge, or with its top-left corner at
/// (x, y) in density-independent pixels from the screen's top-left corner.
struct BannerPosition {
  BannerEdge edge = BannerEdge::kTop;
  float x = 0;
  float y = 0;
  static BannerPosition Top() { return {BannerEdge::kTop, 0, 0}; }
  static BannerPosition Bottom() { return {BannerEdge::kBottom, 0, 0}; }
  static BannerPosition Custom(float x, float y) { return {BannerEdge::kCustom, x, y}; }
  bool operator==(const BannerPosition&) const = default;
};

enum class AdErrorCode {
  kNone = 0,
  kNotStarted = 1,        ///< An ad call before the configuration was loaded.
  kUnknownPlacement = 2,  ///< The tag has no ad unit of that kind in the settings.
  kNoFill = 3,            ///< The house network had nothing to serve.
  kNotReady = 4,          ///< Show without a loaded ad.
  kAlreadyShowing = 5,    ///< A full-screen ad is already up.
  kConfiguration = 6,     ///< The settings could not be read.
  kInternal = 7,          ///< Anything else (tests script these).
};

/// An error record. Its text form goes into the game's notes.
struct AdError {
  AdErrorCode code = AdErrorCode::kNone;
  std::string message;
  /// "<message> (code <n>)", or "" for no error.
  std::string ToString() const;
};

/// One ad event: which kind it concerns, for which placement, and an error where there is one.
struct AdEvent {
  AdKind kind = AdKind::kBanner;
  std::string placement;
  std::string adUnit;
  AdError error;
  bool IsBanner() const { return kind == AdKind::kBanner; }
  bool IsInterstitial() const { return kind == AdKind::kInterstitial; }
  bool IsVideo() const { return kind == AdKind::kVideo; }
  bool IsRewarded() const { return kind == AdKind::kRewarded; }
};

/// Sent when a rewarded video closes: `valid` only when it was watched to the end and the
/// settings let rewards validate.
struct AdReward {
  std::string placement;
  std::string adUnit;
  bool valid = false;
};

}  // namespace engine::ads
