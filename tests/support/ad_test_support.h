#pragma once
// The ad SDK's tests and the game's ad manager tests share these: a listener that writes down
// what it hears, settings with round numbers and an SDK started on them.
#include <string>
#include <vector>

#include "platform/ads/ad_sdk.h"

namespace vhtest {

/// Writes every event it hears as one readable line.
class RecordingAdListener : public engine::ads::AdSdkListener {
 public:
  std::vector<std::string> lines;
  std::vector<engine::ads::AdEvent> adEvents;
  std::vector<engine::ads::AdReward> rewards;

  void OnConfigurationLoaded() override { lines.push_back("configuration loaded"); }
  void OnConfigurationFailed(const engine::ads::AdError& e) override {
    lines.push_back("configuration failed: " + e.ToString());
  }
  void OnAdAvailable(const engine::ads::AdEvent& e) override { Record("available", e); }
  void OnAdNotAvailable(const engine::ads::AdEvent& e) override { Record("not available", e); }
  void OnAdError(const engine::ads::AdEvent& e) override { Record("error", e); }
  void OnRewardValidated(const engine::ads::AdReward& r) override {
    rewards.push_back(r);
    lines.push_back(std::string("reward ") + (r.valid ? "valid" : "invalid") + " " + r.placement);
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }

 private:
  void Record(const char* what, const engine::ads::AdEvent& e) {
    adEvents.push_back(e);
    lines.push_back(std::string(what) + " " + std::string(engine::ads::AdKindName(e.kind)) + " " +
                    e.placement);
  }
};

/// Settings with round numbers: start 0.5 s, every load 1 s, everything filled.
inline engine::ads::AdSettings TestSettings() {
  using engine::ads::AdKind;
  engine::ads::AdSettings s;
  s.applicationId = "test-app";
  s.clientKey = "test-key";
  s.startLatencySeconds = 0.5;
  s.placements["default"] = {{AdKind::kBanner, "b-default"},
                             {AdKind::kInterstitial, "i-default"},
                             {AdKind::kVideo, "v-default"},
                             {AdKind::kRewarded, "r-default"}};
  s.placements["Zone 1"] = {{AdKind::kInterstitial, "i-zone-1"}};
  s.placements["Zone 2"] = {{AdKind::kInterstitial, "i-zone-2"}};
  for (AdKind kind : engine::ads::kAllAdKinds) s.Kind(kind) = {1.0, 1.0};
  return s;
}

/// An SDK with TestSettings, started and pumped until its configuration is loaded.
struct StartedSdk {
  explicit StartedSdk(bool headless = false, std::uint64_t seed = 1)
      : sdk({.settings = TestSettings(), .headless = headless, .seed = seed}) {
    sdk.AddListener(&listener);
    sdk.Start();
    sdk.Pump(0.5);
    listener.Take();
  }
  engine::ads::AdSdk sdk;
  RecordingAdListener listener;
};

}  // namespace vhtest
