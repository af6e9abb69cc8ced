/*
 * Checks how ad settings are read, both from the shipped JSON file and from text given in the
 * test. Loading and parsing return a result that holds either settings or an error text, so a test
 * looks at settings first and prints error when it is absent. The cases cover placement lookup,
 * defaults for keys left out, and refusals whose message must name the key at fault.
 */
#include "platform/ads/ad_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::ads {
namespace {

TEST(AdSettings, TheShippedFileHasTheGamesPlacements) {
  const AdSettingsResult r = LoadAdSettings(VH_ASSETS_DIR "/Ads/ads-settings.json");
  ASSERT_TRUE(r.settings) << r.error;
  const AdSettings& s = *r.settings;
  EXPECT_FALSE(s.applicationId.empty());
  EXPECT_FALSE(s.clientKey.empty());
  for (AdKind kind : kAllAdKinds) {
    EXPECT_TRUE(s.AdUnit("default", kind)) << AdKindName(kind);
  }
  EXPECT_TRUE(s.AdUnit("Zone 1", AdKind::kInterstitial));
  EXPECT_TRUE(s.AdUnit("Zone 2", AdKind::kInterstitial));
  // A placement does not borrow from "default": that one has a rewarded unit, yet asking "Zone 1"
  // for one finds nothing.
  EXPECT_FALSE(s.AdUnit("Zone 1", AdKind::kRewarded));
  EXPECT_DOUBLE_EQ(s.interstitialCloseAfterSeconds, 5.0);
  EXPECT_DOUBLE_EQ(s.rewardedSeconds, 15.0);
}

// Only the rewarded kind is described, so its values must come from the text while the banner's
// fill rate falls back to 1.0. Note that rewardValidates is written under kinds.rewarded but read
// from the settings as a whole.
TEST(AdSettings, ValuesAndDefaults) {
  const AdSettingsResult r = ParseAdSettings(R"({
    // comments are allowed
    "applicationId": "a", "clientKey": "k",
    "placements": { "default": { "rewarded": "r1" } },
    "kinds": { "rewarded": { "fillRate": 0.25, "loadLatency": 3, "rewardValidates": false } }
  })");
  ASSERT_TRUE(r.settings) << r.error;
  EXPECT_EQ(r.settings->AdUnit("default", AdKind::kRewarded), "r1");
  EXPECT_DOUBLE_EQ(r.settings->Kind(AdKind::kRewarded).fillRate, 0.25);
  EXPECT_DOUBLE_EQ(r.settings->Kind(AdKind::kRewarded).loadLatencySeconds, 3.0);
  EXPECT_FALSE(r.settings->rewardValidates);
  EXPECT_DOUBLE_EQ(r.settings->Kind(AdKind::kBanner).fillRate, 1.0);  // default kept
}

TEST(AdSettings, BadSettingsAreRefusedNamingTheKey) {
  // The required keys without the outer braces, so a case can append a "kinds" part and close the
  // object itself. With these keys in place, the complaint can only be about the kinds.
  const std::string base = R"("applicationId": "a", "clientKey": "k", "placements": {})";
  struct Case {
    std::string text;
    std::string mentions;
  };
  // An empty clientKey is refused just like a missing key. Numbers are checked for range (1.5 is
  // above the highest fill rate, -1 is below zero) and types are not converted: "1" is no number
  // and 1 is no boolean.
  const Case cases[] = {
      {"{", "JSON"},
      {"[]", "object"},
      {R"({"clientKey": "k", "placements": {}})", "applicationId"},
      {R"({"applicationId": "a", "clientKey": "", "placements": {}})", "clientKey"},
      {R"({"applicationId": "a", "clientKey": "k"})", "placements"},
      {R"({"applicationId": "a", "clientKey": "k", "placements": {"default": {"video": 3}}})",
       "placements.default.video"},
      {"{" + base + R"(, "kinds": {"banner": {"fillRate": 1.5}}})", "kinds.banner.fillRate"},
      {"{" + base + R"(, "kinds": {"video": {"loadLatency": -1}}})", "kinds.video.loadLatency"},
      {"{" + base + R"(, "kinds": {"video": {"loadLatency": "1"}}})", "kinds.video.loadLatency"},
      {"{" + base + R"(, "kinds": {"rewarded": {"rewardValidates": 1}}})", "rewardValidates"},
      {"{" + base + R"(, "kinds": 4})", "kinds"},
  };
  for (const Case& c : cases) {
    const AdSettingsResult r = ParseAdSettings(c.text);
    EXPECT_FALSE(r.settings) << c.text;
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.text << " -> " << r.error;
  }
}

}  // namespace
}  // namespace engine::ads
