/*
 * A switch names each known ad type.
 */
#include "ads/ad_type.h"

namespace game {

std::string AdTypeName(AdType type) {
  switch (type) {
    case AdType::BANNER:
      return "BANNER";
    case AdType::INTERSTITIAL:
      return "INTERSTITIAL";
    case AdType::VIDEOINTERSTITIAL:
      return "VIDEOINTERSTITIAL";
    case AdType::REWARDED:
      return "REWARDED";
    case AdType::NATIVE:
      return "NATIVE";
  }
  // A value outside the cases, such as 7, lands here and gives "7".
  return std::to_string(static_cast<int>(type));
}

}  // namespace game
