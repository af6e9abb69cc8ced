#pragma once
// The engine systems the game runs with, in one place, so the game executable and the
// whole-game tests boot the same engine.
namespace engine {
class Engine;
}

namespace game {

/// Audio (a real device unless headless), UI events, physics, the ad SDK and analytics.
void InstallGameSystems(engine::Engine& engine);

}  // namespace game
