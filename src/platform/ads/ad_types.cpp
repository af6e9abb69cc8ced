/*
 * Maps the ad enums to their names and pixel sizes, and formats an error record as text.
 */
#include "platform/ads/ad_types.h"

namespace engine::ads {

std::string_view AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::kBanner:
      return "banner";
    case AdKind::kInterstitial:
      return "interstitial";
    case AdKind::kVideo:
      return "video";
    case AdKind::kRewarded:
      return "rewarded";
  }
  // Reached only by a value outside the enumerators.
  return "banner";
}

BannerDimensions DimensionsOf(BannerSize size) {
  switch (size) {
    case BannerSize::kStandard:
      return {320, 50};
    case BannerSize::kLarge:
      return {320, 100};
    case BannerSize::kMediumRectangle:
      return {300, 250};
    case BannerSize::kLeaderboard:
      return {728, 90};
  }
  return {320, 50};
}

std::string AdError::ToString() const {
  if (code == AdErrorCode::kNone) return {};
  // Code kNoFill with message "nothing to serve" gives "nothing to serve (code 3)".
  return message + " (code " + std::to_string(static_cast<int>(code)) + ")";
}

}  // namespace engine::ads
