/*
 * Checks the analytics queue as it is stored on disk. Events get a sequence number and a time when
 * added, are kept in the folder given to Initialize, and can be read back by a later SDK or
 * directly with ReadQueuedEvents. The tests reopen a folder, block the queue file, put garbage in
 * its place and leave the collector out, to show when events are kept and when they are dropped.
 */
#include "platform/analytics/analytics_sdk.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "analytics_test_support.h"
#include "local_http_server.h"

namespace engine::analytics {
namespace {

using vhtest::TempDir;

// Comparing whole JSON lines checks every written field and the order of the events at once.
std::vector<std::string> Lines(const std::vector<QueuedEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(EventToJsonLine(e));
  return out;
}

// The clock moves on by one at each reading, so events get distinct, predictable times. It works
// through the caller's variable, which must outlive any SDK using these settings.
AnalyticsSettings FixedClock(std::int64_t* now) {
  AnalyticsSettings settings;
  settings.clock = [now] { return (*now)++; };
  return settings;
}

// Four events read the clock once each and get times ending in 000 to 003. After reopening, the
// clock stands at 004, so the unchanged times show that they were stored and not stamped anew.
TEST(AnalyticsSdk, EventsKeepTheirShapeOrderAndTimeAcrossReopen) {
  TempDir dir;
  std::int64_t now = 1'700'000'000'000;
  {
    AnalyticsSdk sdk;
    ASSERT_TRUE(sdk.Initialize(dir.Path(), FixedClock(&now)));
    sdk.AddProgressionEvent(ProgressionStatus::kStart, "Mode_0", "_Level_0");
    sdk.AddProgressionEvent(ProgressionStatus::kComplete, "Mode_1");
    sdk.AddProgressionEvent(ProgressionStatus::kFail, "Mode_1", "_Level_14");
    sdk.AddDesignEvent("Pressed_Share");
  }
  const std::vector<std::string> expected = {
      R"({"seq":1,"time":1700000000000,"type":"progression","status":"start","parts":["Mode_0","_Level_0"]})",
      R"({"seq":2,"time":1700000000001,"type":"progression","status":"complete","parts":["Mode_1"]})",
      R"({"seq":3,"time":1700000000002,"type":"progression","status":"fail","parts":["Mode_1","_Level_14"]})",
      R"({"seq":4,"time":1700000000003,"type":"design","id":"Pressed_Share"})",
  };
  AnalyticsSdk reopened;
  ASSERT_TRUE(reopened.Initialize(dir.Path(), FixedClock(&now)));
  EXPECT_EQ(Lines(reopened.QueuedEvents()), expected);

  // New events continue the sequence after the ones already stored.
  reopened.AddDesignEvent("Review-Pressed");
  EXPECT_EQ(reopened.QueuedEvents().back().sequence, 5);
  // Read from the folder while the SDK is still open: the new event is already stored, without
  // waiting for the SDK to close.
  EXPECT_EQ(Lines(ReadQueuedEvents(dir.Path()).events).size(), 5u);
}

TEST(AnalyticsSdk, AQueueThatCannotOpenLogsOnceAndDropsEvents) {
  TempDir dir;
  struct Case {
    const char* what;
    std::filesystem::path dataDir;
  };
  // Creates a folder with the queue file's own name, so the queue cannot be opened as a file
  // there.
  std::filesystem::create_directories(dir.Path() / "blocked" / "analytics.db");
  const Case cases[] = {
      {"data folder missing", dir.Path() / "absent" / "deeper"},
      {"queue path is a folder", dir.Path() / "blocked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    AnalyticsSdk sdk([&](const std::string& line) { log.push_back(line); });
    AnalyticsSettings settings;
    // With a collector set, the lack of any delivery below comes from the unopened queue and not
    // from a missing address.
    settings.collectorUrl = "http://127.0.0.1:9/";
    EXPECT_FALSE(sdk.Initialize(c.dataDir, settings));
    sdk.AddProgressionEvent(ProgressionStatus::kStart, "Mode_0", "_Level_0");
    sdk.AddDesignEvent("Pressed_Share");
    sdk.Pump(1.0);
    EXPECT_FALSE(sdk.IsDelivering());
    EXPECT_TRUE(sdk.QueuedEvents().empty());
    // The single line comes from the failed Initialize; the two dropped events and the pump stay
    // silent.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("analytics.db"), std::string::npos) << log[0];
  }
}

TEST(AnalyticsSdk, ReaderRefusesFilesThatAreNotAQueue) {
  TempDir dir;
  // The folder is still empty here: a queue that does not exist is reported as not ok, not as an
  // empty list.
  EXPECT_FALSE(ReadQueuedEvents(dir.Path()).ok);
  std::ofstream(QueueFile(dir.Path())) << "not a database";
  const QueueListing listing = ReadQueuedEvents(dir.Path());
  EXPECT_FALSE(listing.ok);
  EXPECT_FALSE(listing.error.empty());
}

TEST(AnalyticsSdk, WithoutACollectorEventsStayQueued) {
  TempDir dir;
  AnalyticsSdk sdk;
  ASSERT_TRUE(sdk.Initialize(dir.Path()));
  sdk.AddDesignEvent("Pressed_Share");
  // Ten minutes of pumped time with default settings, which name no collector: nothing is sent and
  // the event does not expire.
  for (int i = 0; i < 10; ++i) sdk.Pump(60.0);
  EXPECT_FALSE(sdk.IsDelivering());
  EXPECT_EQ(sdk.QueuedEvents().size(), 1u);
}

}  // namespace
}  // namespace engine::analytics
