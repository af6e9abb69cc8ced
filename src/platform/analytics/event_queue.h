#pragma once
// The durable event queue: one SQLite file, one table, oldest events first.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/analytics_event.h"

struct sqlite3;

namespace engine::analytics {

class EventQueue {
 public:
  enum class Mode { kReadWrite, kReadOnly };

  /// Opens (and in read-write mode creates) the queue file. Null with `error` set on failure.
  static std::unique_ptr<EventQueue> Open(const std::filesystem::path& file, Mode mode,
                                          std::string* error);
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  /// Stores the event; its `sequence` is assigned by the queue. False with `error` on failure.
  bool Append(const QueuedEvent& event, std::string* error);
  /// The oldest `limit` events (all when `limit` is 0), in sequence order.
  std::vector<QueuedEvent> Oldest(std::size_t limit, std::string* error) const;
  /// Removes every event whose sequence is at most `sequence`.
  bool DeleteThrough(std::int64_t sequence, std::string* error);

 private:
  explicit EventQueue(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

}  // namespace engine::analytics
