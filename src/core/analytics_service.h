#pragma once
// The analytics SDK and the network check as the game reaches them: one of each per engine,
// kept as an engine system so the SDK's delivery is pumped every frame. The app adds it at boot;
// whoever asks first on an engine without one (a test world) gets one added.
#include "platform/analytics/analytics_sdk.h"
#include "platform/engine/engine.h"
#include "platform/net/reachability.h"

namespace game {

class AnalyticsService : public engine::System {
 public:
  /// The current engine's service, added on first use.
  static AnalyticsService& Get();

  /// Opens the event queue in the data folder; later calls do nothing.
  void Initialize(engine::analytics::AnalyticsSettings settings = {});

  engine::analytics::AnalyticsSdk& sdk() { return sdk_; }
  engine::net::Reachability& reachability() { return reachability_; }

  /// Delivery runs only while the player has agreed; until then events stay on this machine.
  void EndFrame(double unscaledDt) override;

 private:
  engine::analytics::AnalyticsSdk sdk_{
      [](const std::string& line) { engine::Debug::LogError(line); }};
  engine::net::Reachability reachability_;
  bool initializeTried_ = false;
};

}  // namespace game
