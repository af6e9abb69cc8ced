#pragma once
// Registers the presentation components (tweens, timers, effects, indicator, cameras) and the
// in-level prompts and tutorial dialogue built with them, so scenes and templates can name them.

namespace game {

void RegisterPresentationTypes();

}  // namespace game
