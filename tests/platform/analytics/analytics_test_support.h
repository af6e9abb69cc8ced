#pragma once
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/analytics/analytics_sdk.h"

namespace vhtest {

/// A fresh folder under the system temp dir, removed again at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("vh-analytics-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// Pumps until the batch in flight has been answered; fails the test if it never is.
inline bool PumpDelivery(engine::analytics::AnalyticsSdk& sdk) {
  sdk.Pump(0.0);
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (sdk.IsDelivering()) {
    if (std::chrono::steady_clock::now() > guard) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sdk.Pump(0.0);
  }
  return true;
}

}  // namespace vhtest
