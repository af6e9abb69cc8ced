#pragma once
// What the game asks the ad manager for, and what a rewarded video pays. The int values are the
// ones stored in scenes and bindings.
#include <string>

namespace game {

enum class AdType { BANNER = 0, INTERSTITIAL = 1, VIDEOINTERSTITIAL = 2, REWARDED = 3, NATIVE = 4 };

enum class RewardType { FREECOINS = 0, DOUBLEREWARD = 1, SKIPLEVEL = 2 };

/// The value's name as the progress notes write it ("BANNER"); a value outside the enumeration
/// reads as its number.
std::string AdTypeName(AdType type);

}  // namespace game
