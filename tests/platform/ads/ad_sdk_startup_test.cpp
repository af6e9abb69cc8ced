/*
 * Takes an AdSdk through start-up and checks what a registered listener hears, what reaches the
 * log and which calls are recorded. The tests never sleep: time is the number of seconds handed to
 * Pump, so each start is followed by pumps before its events are checked. A failed start is either
 * scripted through Testing() before Start or caused by a settings file that cannot be used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ads/ad_sdk.h"
#include "tests/support/ad_test_support.h"

namespace engine::ads {
namespace {

using vhtest::RecordingAdListener;
using vhtest::TestSettings;

TEST(AdSdkStartUp, ConfigurationEventsArriveOnlyThroughThePumpAfterTheLatency) {
  const auto bad = std::filesystem::temp_directory_path() / "vh-ads-bad-settings.json";
  // The temporary stream closes at the end of this statement, so the broken JSON is on disk before
  // an SDK opens the file.
  std::ofstream(bad) << "{ not json";
  struct Case {
    const char* what;
    AdSdkOptions options;
    bool scriptFailure;
    std::string expected;  // first line heard; failures only need to start with it
    bool loaded;
  };
  const Case cases[] = {
      {"settings in memory", {.settings = TestSettings()}, false, "configuration loaded", true},
      {"shipped settings file",
       {.settingsFile = VH_ASSETS_DIR "/Ads/ads-settings.json"},
       false,
       "configuration loaded",
       true},
      {"missing file",
       {.settingsFile = "/nonexistent/ads-settings.json"},
       false,
       "configuration failed: cannot read /nonexistent/ads-settings.json",
       false},
      {"unreadable file",
       {.settingsFile = bad},
       false,
       "configuration failed: " + bad.string(),
       false},
      {"scripted failure",
       {.settings = TestSettings()},
       true,
       "configuration failed: down (code 7)",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    AdSdkOptions options = c.options;
    // The callback holds a reference to log, which is declared before sdk and so outlives it.
    options.log = [&](const std::string& line) { log.push_back(line); };
    AdSdk sdk(options);
    RecordingAdListener listener;
    sdk.AddListener(&listener);
    if (c.scriptFailure) sdk.Testing().FailConfiguration({AdErrorCode::kInternal, "down"});
    sdk.Start();
    // Half of the 0.5 s latency: even a start that is bound to fail must stay silent here. The
    // next 0.25 s completes it and exactly one event arrives.
    sdk.Pump(0.25);
    EXPECT_TRUE(listener.lines.empty());
    sdk.Pump(0.25);
    ASSERT_EQ(listener.lines.size(), 1u);
    // A search with rfind from position 0 can only match at the start, so this is a prefix test.
    // The unreadable file needs it, as its expected text stops at the path and the parser's own
    // words may follow.
    EXPECT_EQ(listener.lines[0].rfind(c.expected, 0), 0u) << listener.lines[0];
    EXPECT_EQ(sdk.IsConfigurationLoaded(), c.loaded);
    // A failure is written to the log as well as told to the listener; a successful start logs
    // nothing.
    EXPECT_EQ(log.size(), c.loaded ? 0u : 1u);
    sdk.Pump(10);
    EXPECT_EQ(listener.lines.size(), 1u);  // reported once
  }
  std::filesystem::remove(bad);
}

TEST(AdSdkStartUp, StartAgainOnlyAfterAFailure) {
  AdSdk sdk({.settings = TestSettings()});
  RecordingAdListener listener;
  sdk.AddListener(&listener);
  // The scripted failure is used up by one start, which is why the later Start succeeds without
  // anything being reset.
  sdk.Testing().FailConfiguration({AdErrorCode::kInternal, "down"});
  sdk.Start();
  sdk.Start();  // still starting: ignored
  sdk.Pump(1);
  sdk.Start();  // after the failure: a new try, which succeeds
  sdk.Pump(1);
  sdk.Start();  // loaded: ignored
  // Had the third Start been accepted, this pump would deliver a second "configuration loaded" and
  // the list below would have three entries.
  sdk.Pump(1);
  EXPECT_EQ(listener.Take(), (std::vector<std::string>{"configuration failed: down (code 7)",
                                                       "configuration loaded"}));
}

TEST(AdSdkStartUp, PrivacyStatusesAndCallsAreRecorded) {
  // Recording is off unless recordCalls is set, so the same HideBanner leaves no trace here.
  AdSdk quiet({.settings = TestSettings()});
  quiet.HideBanner("default");
  EXPECT_TRUE(quiet.Calls().empty());

  AdSdk sdk({.settings = TestSettings(), .recordCalls = true});
  sdk.HideBanner("default");  // reaches the SDK before start-up
  sdk.SetUserSubjectToGdpr(ConsentStatus::kYes);
  sdk.SetConsentStatus(ConsentStatus::kNo);
  sdk.SetAgeRestrictedUser(ConsentStatus::kNotSet);
  sdk.Start();
  EXPECT_EQ(sdk.UserSubjectToGdpr(), ConsentStatus::kYes);
  EXPECT_EQ(sdk.Consent(), ConsentStatus::kNo);
  EXPECT_EQ(sdk.AgeRestrictedUser(), ConsentStatus::kNotSet);
  const auto& calls = sdk.Calls();
  // One HideBanner, three privacy setters and Start make five. The getters called in between add
  // nothing, and setting kNotSet counts as a call like the other values.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].call, AdCallKind::kHideBanner);
  EXPECT_EQ(calls[0].placement, "default");
  EXPECT_EQ(calls[1].call, AdCallKind::kSetUserSubjectToGdpr);
  EXPECT_EQ(calls[2].call, AdCallKind::kSetConsent);
  EXPECT_EQ(calls[2].status, ConsentStatus::kNo);
  EXPECT_EQ(calls[3].call, AdCallKind::kSetAgeRestrictedUser);
  EXPECT_EQ(calls[4].call, AdCallKind::kStart);
}

}  // namespace
}  // namespace engine::ads
