#pragma once
// The events the analytics SDK queues, and their one-line JSON form (used both for delivery and
// for the vh-analytics listing, so support staff see exactly what the collector gets).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::analytics {

enum class ProgressionStatus { kStart, kComplete, kFail };
enum class EventKind { kProgression, kDesign };

struct QueuedEvent {
  std::int64_t sequence = 0;  ///< Grows with every queued event, never reused.
  std::int64_t timeMs = 0;    ///< Wall-clock time the event was queued, ms since the epoch.
  EventKind kind = EventKind::kDesign;
  ProgressionStatus status = ProgressionStatus::kStart;  ///< Progression events only.
  std::vector<std::string> parts;                        ///< Progression events: one or two.
  std::string id;                                        ///< Design events only.
};

/// "start", "complete" or "fail".
std::string_view StatusName(ProgressionStatus status);
std::optional<ProgressionStatus> ParseStatus(std::string_view name);

/// {"seq":..,"time":..,"type":"progression","status":"start","parts":["Mode_0","_Level_3"]}
/// or {"seq":..,"time":..,"type":"design","id":"Pressed_Share"}, on one line.
std::string EventToJsonLine(const QueuedEvent& event);

/// The body of one delivery: {"events":[...]} with the events in queue order.
std::string BatchToJson(const std::vector<QueuedEvent>& events);

}  // namespace engine::analytics
