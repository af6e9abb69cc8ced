#pragma once
// The level run (GameplayScript) lives in the level folder, which is built after this one, so the
// analytics events read its islevelsScene flag through a reader that the level code installs
// once, when it registers its types:
//
//   game::SetLevelsSceneReader([](engine::Component& c) {
//     return static_cast<game::GameplayScript&>(c).islevelsScene;
//   });
#include <functional>

namespace engine {
class Component;
}

namespace game {

/// Reads islevelsScene from the component in Toolbox's gameplayScript slot.
using LevelsSceneReader = std::function<bool(engine::Component& gameplayScript)>;

/// Installs the reader (an empty function removes it).
void SetLevelsSceneReader(LevelsSceneReader reader);

/// islevelsScene of the current level run (Toolbox::GameplayScript). Throws std::runtime_error
/// when no level run is published or no reader is installed, so the calling step stops with an
/// error line as any missing reference does.
bool IsLevelsScene();

}  // namespace game
