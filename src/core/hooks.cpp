/*
 * Keeps two replaceable callbacks, one that reads the levels-scene flag and one that hides the
 * banner. A later setter call overwrites the earlier callback. An absent reader throws, while an
 * absent hider is simply skipped.
 */
#include <stdexcept>

#include "core/ads_hooks.h"
#include "core/level_hooks.h"
#include "core/toolbox.h"

namespace game {

namespace {
// A function-local static is built on first use, so a setter may run during another file's static
// initialisation.
LevelsSceneReader& Reader() {
  static LevelsSceneReader reader;
  return reader;
}
std::function<void()>& Hider() {
  static std::function<void()> hider;
  return hider;
}
}  // namespace

void SetLevelsSceneReader(LevelsSceneReader reader) {
  Reader() = std::move(reader);
}

bool IsLevelsScene() {
  engine::Component* run = Toolbox::GameplayScriptSlot();
  if (!run) throw std::runtime_error("Toolbox.GameplayScript is missing");
  if (!Reader()) throw std::runtime_error("no reader for GameplayScript.islevelsScene installed");
  return Reader()(*run);
}

void SetBannerHider(std::function<void()> hider) {
  Hider() = std::move(hider);
}

void HideBannerAd() {
  if (Hider()) Hider()();
}

}  // namespace game
