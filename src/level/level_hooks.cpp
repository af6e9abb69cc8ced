/*
 * Holds one callback in a function-local static, built on first use, so installing it works even
 * during static initialisation.
 */
#include "level/level_hooks.h"

#include <utility>

namespace game {

namespace {
std::function<void()>& Requester() {
  static std::function<void()> requester;
  return requester;
}
}  // namespace

void SetInterstitialRequester(std::function<void()> requester) {
  Requester() = std::move(requester);
}

void RequestInterstitialAd() {
  if (Requester()) Requester()();
}

}  // namespace game
