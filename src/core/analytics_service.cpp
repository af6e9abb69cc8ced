#include "core/analytics_service.h"

#include "core/player_settings.h"

namespace game {

AnalyticsService& AnalyticsService::Get() {
  engine::Engine& engine = engine::Engine::Current();
  if (auto* s = engine.GetSystem<AnalyticsService>()) return *s;
  return *engine.AddSystem<AnalyticsService>();
}

void AnalyticsService::Initialize(engine::analytics::AnalyticsSettings settings) {
  // Once per app run: a queue that cannot be opened stays closed (the SDK said why).
  if (initializeTried_) return;
  initializeTried_ = true;
  sdk_.Initialize(engine::Engine::Current().app().persistentDataPath(), std::move(settings));
}

void AnalyticsService::EndFrame(double unscaledDt) {
  if (player_settings::HasConsent()) sdk_.Pump(unscaledDt);
}

}  // namespace game
