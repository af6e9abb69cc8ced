#pragma once
// Registers the presentation components (tweens, timers, effects, indicator, cameras), so scenes
// and templates can name them.

namespace game {

void RegisterPresentationTypes();

}  // namespace game
