/*
 * Stores game events in a durable queue and delivers them in batches to a collector. The Add
 * methods build an event and pass it to Queue, which stamps the time and appends it to the
 * database. Pump moves delivery on by one step per call: collect a finished answer, wait out a
 * retry delay, or post the oldest batch. Events leave the queue only after a successful answer, so
 * those still unsent at exit are picked up by a later run.
 */
#include "platform/analytics/analytics_sdk.h"

#include <chrono>

#include "platform/analytics/event_queue.h"

namespace engine::analytics {

namespace {

std::int64_t SystemMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::filesystem::path QueueFile(const std::filesystem::path& dataDir) {
  return dataDir / "analytics.db";
}

AnalyticsSdk::AnalyticsSdk(LogCallback log) : log_(std::move(log)) {}

// Members go in reverse order: the web set (and with it any transfer) goes before the queue.
AnalyticsSdk::~AnalyticsSdk() = default;

// May be called again: the old transfer, web set and queue are dropped first, in that order, and
// the delivery state starts afresh.
bool AnalyticsSdk::Initialize(const std::filesystem::path& dataDir, AnalyticsSettings settings) {
  inFlight_.reset();
  web_.reset();
  queue_.reset();
  settings_ = std::move(settings);
  if (!settings_.clock) settings_.clock = &SystemMillis;
  // Zero must not reach EventQueue::Oldest, where it means no limit and would put the whole queue
  // into one POST.
  if (settings_.batchSize == 0) settings_.batchSize = 1;
  retryIn_ = 0.0;
  mayHaveQueued_ = true;  // events of earlier runs
  deliveryFailing_ = false;
  storeFailing_ = false;

  std::string error;
  const std::filesystem::path file = QueueFile(dataDir);
  queue_ = EventQueue::Open(file, EventQueue::Mode::kReadWrite, &error);
  if (!queue_) {
    LogLine("Analytics: cannot open " + file.string() + " (" + error + "); events are dropped");
    return false;
  }
  // Without an address web_ stays null, which is what makes Pump return at once while events are
  // still stored.
  if (!settings_.collectorUrl.empty()) {
    web_ = std::make_unique<net::WebRequests>(settings_.web);
  }
  return true;
}

void AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, std::string_view part1) {
  QueuedEvent e;
  e.kind = EventKind::kProgression;
  e.status = status;
  e.parts = {std::string(part1)};
  Queue(std::move(e));
}

void AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, std::string_view part1,
                                       std::string_view part2) {
  QueuedEvent e;
  e.kind = EventKind::kProgression;
  e.status = status;
  e.parts = {std::string(part1), std::string(part2)};
  Queue(std::move(e));
}

void AnalyticsSdk::AddDesignEvent(std::string_view id) {
  QueuedEvent e;
  e.kind = EventKind::kDesign;
  e.id = std::string(id);
  Queue(std::move(e));
}

// The sequence is left unset here because the database assigns it on insert.
void AnalyticsSdk::Queue(QueuedEvent event) {
  if (!queue_) return;  // never opened: the one line was written by Initialize
  event.timeMs = settings_.clock();
  std::string error;
  if (queue_->Append(event, &error)) {
    storeFailing_ = false;
    mayHaveQueued_ = true;
  } else if (!storeFailing_) {
    // One line per run of failures (a full disk would otherwise log every event).
    storeFailing_ = true;
    LogLine("Analytics: cannot store event (" + error + "); events are dropped");
  }
}

// With 120 events queued and a batch size of 50, successive deliveries carry 50, 50 and 20; the
// next query finds nothing and clears mayHaveQueued_. Finishing a delivery uses up the call, so
// the next POST starts in a later one.
void AnalyticsSdk::Pump(double deltaSeconds) {
  if (!queue_ || !web_) return;
  if (inFlight_) {
    if (inFlight_->IsDone()) FinishDelivery();
    return;
  }
  if (retryIn_ > 0.0) {
    retryIn_ -= deltaSeconds;
    if (retryIn_ > 0.0) return;
  }
  // Most frames have nothing to send; they must not cost a database query.
  if (!mayHaveQueued_) return;
  std::string error;
  std::vector<QueuedEvent> batch = queue_->Oldest(settings_.batchSize, &error);
  if (batch.empty()) {
    // An empty result with an error says nothing about the queue, so the flag stays set and the
    // next call queries again.
    if (error.empty()) mayHaveQueued_ = false;
    return;
  }
  // Remembers the last sequence sent. Events added during the transfer get higher numbers, so
  // FinishDelivery's delete leaves them alone.
  inFlightThrough_ = batch.back().sequence;
  inFlight_ = web_->Post(settings_.collectorUrl, BatchToJson(batch), "application/json");
}

void AnalyticsSdk::FinishDelivery() {
  const net::WebResult& result = inFlight_->Result();
  if (result.Succeeded()) {
    std::string error;
    if (!queue_->DeleteThrough(inFlightThrough_, &error)) {
      LogLine("Analytics: cannot remove delivered events (" + error + ")");
    }
    deliveryFailing_ = false;
  } else {
    // Only the first failure of a run is logged; a success re-arms the line.
    if (!deliveryFailing_) {
      deliveryFailing_ = true;
      LogLine("Analytics: delivery failed (" + result.error + "); events kept for a later try");
    }
    retryIn_ = settings_.retryDelaySeconds;
  }
  // Released last, since `result` is a reference obtained through this handle.
  inFlight_.reset();
}

std::vector<QueuedEvent> AnalyticsSdk::QueuedEvents() const {
  if (!queue_) return {};
  std::string error;
  // A limit of 0 asks for all rows; a read error is not reported to the caller.
  return queue_->Oldest(0, &error);
}

void AnalyticsSdk::LogLine(const std::string& line) const {
  if (log_) log_(line);
}

QueueListing ReadQueuedEvents(const std::filesystem::path& dataDir) {
  QueueListing listing;
  const std::filesystem::path file = QueueFile(dataDir);
  std::error_code ec;
  // Checked first so that a missing file gets a plain message; the error_code overload keeps a
  // file system failure from throwing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    listing.error = "no event queue at " + file.string();
    return listing;
  }
  auto queue = EventQueue::Open(file, EventQueue::Mode::kReadOnly, &listing.error);
  if (!queue) return listing;
  listing.events = queue->Oldest(0, &listing.error);
  // Rows read before a failure stay in the listing, but ok is then false.
  listing.ok = listing.error.empty();
  return listing;
}

}  // namespace engine::analytics
