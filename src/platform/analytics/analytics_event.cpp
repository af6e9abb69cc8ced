#include "platform/analytics/analytics_event.h"

#include <nlohmann/json.hpp>

namespace engine::analytics {

namespace {

// Ordered so a person reading the listing sees sequence and time first.
nlohmann::ordered_json ToJson(const QueuedEvent& event) {
  nlohmann::ordered_json j;
  j["seq"] = event.sequence;
  j["time"] = event.timeMs;
  if (event.kind == EventKind::kProgression) {
    j["type"] = "progression";
    j["status"] = StatusName(event.status);
    j["parts"] = event.parts;
  } else {
    j["type"] = "design";
    j["id"] = event.id;
  }
  return j;
}

}  // namespace

std::string_view StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::kStart:
      return "start";
    case ProgressionStatus::kComplete:
      return "complete";
    case ProgressionStatus::kFail:
      return "fail";
  }
  return "start";
}

std::optional<ProgressionStatus> ParseStatus(std::string_view name) {
  for (auto s :
       {ProgressionStatus::kStart, ProgressionStatus::kComplete, ProgressionStatus::kFail}) {
    if (StatusName(s) == name) return s;
  }
  return std::nullopt;
}

std::string EventToJsonLine(const QueuedEvent& event) {
  // Replace rather than throw on bad UTF-8: an odd part must never stop delivery or listing.
  return ToJson(event).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string BatchToJson(const std::vector<QueuedEvent>& events) {
  nlohmann::ordered_json batch;
  batch["events"] = nlohmann::ordered_json::array();
  for (const QueuedEvent& e : events) batch["events"].push_back(ToJson(e));
  return batch.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine::analytics
