/*
 * Moves UI coins along flights that are fixed once at the start. Start stores each coin's position
 * and its offset to the target, and Update computes every position afresh from the elapsed time,
 * so nothing accumulates. flights_ matches coins by index, which is why a missing coin still gets
 * an entry.
 */
#include "menus/coins_effect.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/rect_transform.h"

namespace game {

namespace {
engine::RectTransform* RectOf(const engine::Ref<engine::GameObject>& go) {
  return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}
// Each coin flies for this share of the whole effect; the starts are spread over the rest.
constexpr float kFlightShare = 0.55f;
}  // namespace

void CoinsEffect::Start() {
  engine::RectTransform* to = RectOf(target);
  flights_.clear();
  for (auto& coin : coins) {
    engine::RectTransform* rt = RectOf(coin);
    Flight f{rt ? rt->anchoredPosition : engine::Vec2{}, {}};
    if (rt && to) f.delta = to->CanvasPivot() - rt->CanvasPivot();
    flights_.push_back(f);
  }
}

void CoinsEffect::Update() {
  elapsed_ += engine::Time::unscaledDeltaTime();
  const float flight = duration * kFlightShare;
  // With 5 coins and 1.2 seconds a flight takes 0.66 and the starts lie 0.135 apart, so the last
  // coin leaves at 0.54 and lands at 1.2. A single coin would divide by zero here.
  const float spread =
      coins.size() > 1 ? (duration - flight) / static_cast<float>(coins.size() - 1) : 0.0f;
  for (size_t i = 0; i < coins.size() && i < flights_.size(); ++i) {
    engine::RectTransform* rt = RectOf(coins[i]);
    if (!rt) continue;
    float t = std::clamp((elapsed_ - spread * static_cast<float>(i)) / flight, 0.0f, 1.0f);
    // Eases in and out: t = 0.25 gives about 0.16, t = 0.5 gives 0.5.
    float eased = t * t * (3 - 2 * t);
    rt->anchoredPosition = flights_[i].from + flights_[i].delta * eased;
    // A coin shrinks into the counter as it lands.
    float s = 1.0f - 0.5f * eased;
    rt->localScale = {s, s, 1};
    coins[i]->SetActive(t < 1.0f);
  }
  if (elapsed_ >= duration) engine::Destroy(gameObject());
}

}  // namespace game
