// vh-analytics DATA_DIR: prints the analytics events still queued in a data folder, one JSON
// object per line, oldest first. For support staff and for tests that run the game from outside.
#include <cstdio>
#include <iostream>

#include "platform/analytics/analytics_sdk.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vh-analytics DATA_DIR\n";
    return 2;
  }
  const engine::analytics::QueueListing listing = engine::analytics::ReadQueuedEvents(argv[1]);
  if (!listing.ok) {
    std::cerr << "vh-analytics: " << listing.error << "\n";
    return 1;
  }
  for (const auto& event : listing.events) {
    std::cout << engine::analytics::EventToJsonLine(event) << "\n";
  }
  return std::cout.good() ? 0 : 1;
}
