#pragma once

namespace game {

/// Registers Toolbox, GameManager, SoundManager, Loading and CommonMethods with their fields and
/// the methods screens and invokes call by name. Safe to call more than once.
void RegisterCoreTypes();

}  // namespace game
