#pragma once
// The ad SDK's own settings, read from assets/Ads/ads-settings.json: credentials, the ad units
// of each placement tag and how the house network behaves per kind of ad.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/ads/ad_types.h"

namespace engine::ads {

struct AdKindSettings {
  double fillRate = 1.0;            ///< Chance 0..1 that a load is filled.
  double loadLatencySeconds = 1.0;  ///< Time from load to ready (or no fill).
};

struct AdSettings {
  std::string applicationId;
  std::string clientKey;
  double startLatencySeconds = 0.5;  ///< Time from Start to the configuration events.
  /// Placement tag -> ad unit per kind; a kind without a unit cannot be loaded under that tag.
  std::map<std::string, std::map<AdKind, std::string>> placements;
  std::array<AdKindSettings, 4> kinds{};  ///< Indexed by AdKind.
  double interstitialCloseAfterSeconds = 5.0;
  double videoSeconds = 10.0;
  double videoCloseAfterSeconds = 5.0;
  double rewardedSeconds = 15.0;
  bool rewardValidates = true;

  const AdKindSettings& Kind(AdKind kind) const { return kinds[static_cast<int>(kind)]; }
  AdKindSettings& Kind(AdKind kind) { return kinds[static_cast<int>(kind)]; }
  /// The ad unit of `kind` under `tag`, if the settings give one.
  std::optional<std::string> AdUnit(const std::string& tag, AdKind kind) const;
};

struct AdSettingsResult {
  std::optional<AdSettings> settings;
  std::string error;  ///< Why the settings were refused; names the offending key.
};

/// Parses the settings text (comments allowed). Missing optional values keep their defaults.
AdSettingsResult ParseAdSettings(const std::string& text);
AdSettingsResult LoadAdSettings(const std::filesystem::path& file);

}  // namespace engine::ads
