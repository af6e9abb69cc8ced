/*
 * Checks how queued analytics events travel to a collector, using an HTTP server on this machine
 * whose answers the test chooses. Adding an event queues it, Pump sends the oldest ones as one
 * JSON batch, and a later Pump takes in the answer: success removes the batch, anything else keeps
 * it for a retry. PumpDelivery sees one such exchange through, so a test can inspect the queue,
 * the requests and the log between batches.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <string>
#include <vector>

#include "analytics_test_support.h"
#include "local_http_server.h"
#include "platform/analytics/analytics_sdk.h"

namespace engine::analytics {
namespace {

using vhtest::LocalHttpServer;
using vhtest::PumpDelivery;
using vhtest::Reply;
using vhtest::SeenRequest;
using vhtest::TempDir;

std::vector<std::int64_t> Sequences(const std::vector<QueuedEvent>& events) {
  std::vector<std::int64_t> out;
  for (const auto& e : events) out.push_back(e.sequence);
  return out;
}

// The numbers are read from the posted body itself, so they show what was sent and not what the
// SDK believes it sent. A missing "events" or "seq" makes at() throw, which fails the test.
std::vector<std::int64_t> PostedSequences(const SeenRequest& request) {
  std::vector<std::int64_t> out;
  const nlohmann::json batch = nlohmann::json::parse(request.body);
  for (const auto& e : batch.at("events")) {
    out.push_back(e.at("seq").get<std::int64_t>());
  }
  return out;
}

// Joins an SDK to a server that answers each request with the current status. Members are built in
// the order declared, not in the order of the initializer list, so log and server exist before sdk
// and outlive it.
struct Fixture {
  explicit Fixture(int status)
      : server([this](const SeenRequest&) {
          return Reply{this->status.load(), "{}"};
        }),
        sdk([this](const std::string& line) { log.push_back(line); }),
        status(status) {
    AnalyticsSettings settings;
    settings.collectorUrl = server.Url("/collect");
    // Small enough that three events need two requests.
    settings.batchSize = 2;
    settings.retryDelaySeconds = 30.0;
    EXPECT_TRUE(sdk.Initialize(dir.Path(), settings));
  }
  TempDir dir;
  LocalHttpServer server;
  std::vector<std::string> log;
  AnalyticsSdk sdk;
  // Read by the server's handler at each request, so a test can change the answer midway; atomic
  // because the handler may run on another thread.
  std::atomic<int> status;
};

TEST(AnalyticsDelivery, AcknowledgedBatchesAreRemovedInOrder) {
  Fixture f(200);
  f.sdk.AddProgressionEvent(ProgressionStatus::kStart, "Mode_0", "_Level_2");
  f.sdk.AddProgressionEvent(ProgressionStatus::kComplete, "Mode_0", "_Level_2");
  f.sdk.AddDesignEvent("Pressed_Share");

  ASSERT_TRUE(PumpDelivery(f.sdk));
  // Events 1 and 2 filled the first batch. Taking in its answer does not send the next one at
  // once, which is why 3 is still queued until the second PumpDelivery.
  EXPECT_EQ(Sequences(f.sdk.QueuedEvents()), std::vector<std::int64_t>{3});
  ASSERT_TRUE(PumpDelivery(f.sdk));
  EXPECT_TRUE(f.sdk.QueuedEvents().empty());

  const auto requests = f.server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& r : requests) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/collect");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
  }
  EXPECT_EQ(PostedSequences(requests[0]), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(PostedSequences(requests[1]), (std::vector<std::int64_t>{3}));
  const auto first = nlohmann::json::parse(requests[0].body).at("events").at(0);
  EXPECT_EQ(first.at("status"), "start");
  EXPECT_EQ(first.at("parts"), nlohmann::json({"Mode_0", "_Level_2"}));
  EXPECT_TRUE(f.log.empty());
}

TEST(AnalyticsDelivery, RefusedBatchesStayAndAreRetriedAfterTheDelay) {
  Fixture f(500);
  f.sdk.AddDesignEvent("Pressed_Share");
  f.sdk.AddDesignEvent("Review-Pressed");
  ASSERT_TRUE(PumpDelivery(f.sdk));
  EXPECT_EQ(Sequences(f.sdk.QueuedEvents()), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(f.log.size(), 1u);

  // Inside the retry delay nothing is sent.
  f.status = 200;
  // The delay is counted in the seconds given to Pump, and PumpDelivery passes 0, so 29 of the 30
  // seconds have gone by. The server would already accept the batch, so a request sent too early
  // would show up.
  f.sdk.Pump(29.0);
  EXPECT_FALSE(f.sdk.IsDelivering());
  EXPECT_EQ(f.server.Requests().size(), 1u);

  // This brings the total to 30.5 s, past the delay, and both events go out again in one request.
  f.sdk.Pump(1.5);
  ASSERT_TRUE(PumpDelivery(f.sdk));
  EXPECT_TRUE(f.sdk.QueuedEvents().empty());
  EXPECT_EQ(f.server.Requests().size(), 2u);
  EXPECT_EQ(f.log.size(), 1u);
}

// The first batch leaves with one event although two would fit. The second event joins the queue
// while that batch is in flight, so its answer may remove only what was actually sent, not
// everything queued by then.
TEST(AnalyticsDelivery, AnEventQueuedDuringDeliveryIsNotRemovedByItsAcknowledgement) {
  Fixture f(200);
  f.sdk.AddDesignEvent("Pressed_Share");
  f.sdk.Pump(0.0);
  ASSERT_TRUE(f.sdk.IsDelivering());
  f.sdk.AddDesignEvent("Review-Pressed");
  ASSERT_TRUE(PumpDelivery(f.sdk));
  const auto left = f.sdk.QueuedEvents();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].id, "Review-Pressed");
}

TEST(AnalyticsDelivery, UnreachableCollectorKeepsEvents) {
  vhtest::RefusingPort port;
  TempDir dir;
  std::vector<std::string> log;
  AnalyticsSdk sdk([&](const std::string& line) { log.push_back(line); });
  AnalyticsSettings settings;
  settings.collectorUrl = "http://127.0.0.1:" + std::to_string(port.Port()) + "/collect";
  ASSERT_TRUE(sdk.Initialize(dir.Path(), settings));
  sdk.AddDesignEvent("Pressed_Share");
  ASSERT_TRUE(PumpDelivery(sdk));
  // Lets time pass for another attempt, which must neither drop the event nor log a second line.
  sdk.Pump(31.0);
  ASSERT_TRUE(PumpDelivery(sdk));
  EXPECT_EQ(sdk.QueuedEvents().size(), 1u);
  EXPECT_EQ(log.size(), 1u);  // one line for the whole run of failures
}

}  // namespace
}  // namespace engine::analytics

namespace engine::analytics {
namespace {

TEST(AnalyticsDelivery, EventsOfAnEarlierRunGoOutWhenACollectorIsSet) {
  TempDir dir;
  {
    // The inner scope ends this SDK before the next one opens the same folder, so the event can
    // reach it only through the stored queue.
    AnalyticsSdk offline;
    ASSERT_TRUE(offline.Initialize(dir.Path()));
    offline.AddDesignEvent("Pressed_Share");
  }
  // A 204 without a body counts as an acknowledgement, just as 200 does.
  LocalHttpServer server([](const SeenRequest&) { return Reply{204, ""}; });
  AnalyticsSdk sdk;
  AnalyticsSettings settings;
  settings.collectorUrl = server.Url("/collect");
  ASSERT_TRUE(sdk.Initialize(dir.Path(), settings));
  ASSERT_TRUE(PumpDelivery(sdk));
  EXPECT_TRUE(sdk.QueuedEvents().empty());
  ASSERT_EQ(server.Requests().size(), 1u);

  // Once the queue is empty, idle frames send nothing; a new event goes out on the next one.
  for (int i = 0; i < 5; ++i) sdk.Pump(1.0);
  EXPECT_EQ(server.Requests().size(), 1u);
  sdk.AddDesignEvent("Review-Pressed");
  ASSERT_TRUE(PumpDelivery(sdk));
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_TRUE(sdk.QueuedEvents().empty());
}

}  // namespace
}  // namespace engine::analytics
