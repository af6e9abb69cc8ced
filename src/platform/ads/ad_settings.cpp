/*
 * Turns JSON settings text into an AdSettings record, or into one line of text saying why it was
 * refused. LoadAdSettings reads the file and hands its text to ParseAdSettings, which parses the
 * JSON and lets Parse walk the tree. The first bad value throws a Refusal that ParseAdSettings
 * catches, so callers get an error string and no half-filled settings.
 */
#include "platform/ads/ad_settings.h"

#include <fstream>

#include <nlohmann/json.hpp>
#include <sstream>
#include "platform/engine/file_read.h"

namespace engine::ads {

namespace {

using nlohmann::json;

struct Refusal {
  std::string text;
};

// An absent key gives the fallback, but a present value of another type, null included, is
// refused. Both bounds are themselves allowed. `where` is the path put before the key: a banner
// fillRate of 1.5 gives "kinds.banner.fillRate must be between 0.000000 and 1.000000".
double Number(const json& object, const char* key, double fallback, double min, double max,
              const std::string& where) {
  if (!object.contains(key)) return fallback;
  const json& v = object.at(key);
  if (!v.is_number()) throw Refusal{where + key + " must be a number"};
  const double d = v.get<double>();
  if (d < min || d > max) {
    throw Refusal{where + key + " must be between " + std::to_string(min) + " and " +
                  std::to_string(max)};
  }
  return d;
}

std::string Text(const json& object, const char* key) {
  if (!object.contains(key) || !object.at(key).is_string() ||
      object.at(key).get<std::string>().empty()) {
    throw Refusal{std::string(key) + " must be a non-empty string"};
  }
  return object.at(key).get<std::string>();
}

// Upper bound, in seconds, for the latencies, lengths and close-button delays.
constexpr double kLong = 3600.0;

AdSettings Parse(const json& root) {
  if (!root.is_object()) throw Refusal{"the settings must be a JSON object"};
  AdSettings s;
  s.applicationId = Text(root, "applicationId");
  s.clientKey = Text(root, "clientKey");
  // Passing the member's current value as the fallback keeps the header's default when the key is
  // absent.
  s.startLatencySeconds = Number(root, "startLatency", s.startLatencySeconds, 0, kLong, "");

  if (!root.contains("placements") || !root.at("placements").is_object()) {
    throw Refusal{"placements must be an object"};
  }
  for (const auto& [tag, units] : root.at("placements").items()) {
    if (!units.is_object()) throw Refusal{"placements." + tag + " must be an object"};
    // The entry is created even for a tag whose object is empty; AdUnit then finds the tag but no
    // kind, and still answers nullopt.
    auto& entry = s.placements[tag];
    // Walking the known kinds instead of the object's keys means an unknown key is ignored, not
    // refused.
    for (AdKind kind : kAllAdKinds) {
      const std::string key(AdKindName(kind));
      if (!units.contains(key)) continue;
      if (!units.at(key).is_string() || units.at(key).get<std::string>().empty()) {
        throw Refusal{"placements." + tag + "." + key + " must be a non-empty string"};
      }
      entry[kind] = units.at(key).get<std::string>();
    }
  }

  const json kinds = root.value("kinds", json::object());
  // Must come before the lookups below: value() on a non-object throws the library's own
  // exception, which ParseAdSettings does not catch.
  if (!kinds.is_object()) throw Refusal{"kinds must be an object"};
  for (AdKind kind : kAllAdKinds) {
    const std::string key(AdKindName(kind));
    const json k = kinds.value(key, json::object());
    // contains() is false on a non-object, so without this check a wrong type would quietly leave
    // the defaults in place.
    if (!k.is_object()) throw Refusal{"kinds." + key + " must be an object"};
    const std::string where = "kinds." + key + ".";
    AdKindSettings& ks = s.Kind(kind);
    ks.fillRate = Number(k, "fillRate", ks.fillRate, 0, 1, where);
    ks.loadLatencySeconds = Number(k, "loadLatency", ks.loadLatencySeconds, 0, kLong, where);
    if (kind == AdKind::kInterstitial) {
      s.interstitialCloseAfterSeconds =
          Number(k, "closeButtonAfter", s.interstitialCloseAfterSeconds, 0, kLong, where);
    } else if (kind == AdKind::kVideo) {
      s.videoSeconds = Number(k, "length", s.videoSeconds, 0, kLong, where);
      s.videoCloseAfterSeconds =
          Number(k, "closeButtonAfter", s.videoCloseAfterSeconds, 0, kLong, where);
    } else if (kind == AdKind::kRewarded) {
      s.rewardedSeconds = Number(k, "length", s.rewardedSeconds, 0, kLong, where);
      if (k.contains("rewardValidates")) {
        if (!k.at("rewardValidates").is_boolean()) {
          throw Refusal{where + "rewardValidates must be true or false"};
        }
        s.rewardValidates = k.at("rewardValidates").get<bool>();
      }
    }
  }
  return s;
}

}  // namespace

std::optional<std::string> AdSettings::AdUnit(const std::string& tag, AdKind kind) const {
  const auto placement = placements.find(tag);
  if (placement == placements.end()) return std::nullopt;
  const auto unit = placement->second.find(kind);
  if (unit == placement->second.end()) return std::nullopt;
  return unit->second;
}

AdSettingsResult ParseAdSettings(const std::string& text) {
  AdSettingsResult result;
  const json root = json::parse(text, nullptr, /*allow_exceptions=*/false,
                                /*ignore_comments=*/true);
  if (root.is_discarded()) {
    result.error = "the settings are not valid JSON";
    return result;
  }
  try {
    // If Parse throws, the assignment never happens and settings stays empty, which is how
    // LoadAdSettings recognises a refusal.
    result.settings = Parse(root);
  } catch (const Refusal& refusal) {
    result.error = refusal.text;
  }
  return result;
}

AdSettingsResult LoadAdSettings(const std::filesystem::path& file) {
  std::string text;
  if (FileReadResult read = ReadRegularFile(file.string(), text); !read)
    return {std::nullopt, "cannot read " + read.error};
  AdSettingsResult result = ParseAdSettings(text);
  if (!result.settings) result.error = file.string() + ": " + result.error;
  return result;
}

}  // namespace engine::ads
