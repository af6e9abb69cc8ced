#pragma once

namespace game {

/// Registers the HUD and the end and pause screens (fields, handlers, the layout enum).
void RegisterHudTypes();

}  // namespace game
