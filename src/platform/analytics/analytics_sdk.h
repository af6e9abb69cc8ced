#pragma once
// The game's analytics service: events go into a durable queue at once and, when a collector is
// configured, leave it in batches. Everything here runs on the main thread; only the HTTP
// transfer runs in the background, and Pump() picks up its answer between frames.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/analytics_event.h"
#include "platform/net/web_requests.h"

namespace engine::analytics {

class EventQueue;

struct AnalyticsSettings {
  /// Address that takes POSTed batches ({"events":[...]}, application/json). Empty: events stay
  /// queued on this machine and nothing is sent.
  std::string collectorUrl;
  std::size_t batchSize = 50;       ///< Events per POST.
  double retryDelaySeconds = 30.0;  ///< Wait after a failed delivery before the next try.
  net::WebRequestsConfig web;       ///< Limits of the delivery requests.
  /// Milliseconds since the epoch; tests pin it. Empty: the system clock.
  std::function<std::int64_t()> clock;
};

class AnalyticsSdk {
 public:
  using LogCallback = std::function<void(const std::string& line)>;

  /// `log` receives one line per problem (an error level line for the engine's log).
  explicit AnalyticsSdk(LogCallback log = {});
  ~AnalyticsSdk();
  AnalyticsSdk(const AnalyticsSdk&) = delete;
  AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

  /// Opens `dataDir`/analytics.db (created if missing). On failure logs one line and returns
  /// false; from then on events are dropped without further lines.
  bool Initialize(const std::filesystem::path& dataDir, AnalyticsSettings settings = {});
  bool IsInitialized() const { return queue_ != nullptr; }

  void AddProgressionEvent(ProgressionStatus status, std::string_view part1);
  void AddProgressionEvent(ProgressionStatus status, std::string_view part1,
                           std::string_view part2);
  void AddDesignEvent(std::string_view id);

  /// Drives delivery; call once per frame with the unscaled frame time. Starts at most one POST
  /// at a time, removes the sent events once the collector answers 2xx, keeps them otherwise and
  /// waits retryDelaySeconds before trying again. Does nothing without a collector address.
  void Pump(double deltaSeconds);
  /// True while a batch is on its way.
  bool IsDelivering() const { return inFlight_ != nullptr; }

  /// The events still queued, oldest first.
  std::vector<QueuedEvent> QueuedEvents() const;

 private:
  void Queue(QueuedEvent event);
  void FinishDelivery();
  void LogLine(const std::string& line) const;

  LogCallback log_;
  AnalyticsSettings settings_;
  std::unique_ptr<EventQueue> queue_;
  std::unique_ptr<net::WebRequests> web_;
  net::WebRequestHandle inFlight_;
  std::int64_t inFlightThrough_ = 0;
  double retryIn_ = 0.0;
  bool mayHaveQueued_ = true;  // false once the queue was seen empty, until the next event
  bool deliveryFailing_ = false;
  bool storeFailing_ = false;
};

/// Result of reading a queue file without opening it for writing (the vh-analytics command).
struct QueueListing {
  bool ok = false;
  std::string error;
  std::vector<QueuedEvent> events;
};
QueueListing ReadQueuedEvents(const std::filesystem::path& dataDir);

/// The queue file inside a data folder.
std::filesystem::path QueueFile(const std::filesystem::path& dataDir);

}  // namespace engine::analytics
