#pragma once

namespace game {

/// Registers the cross-promotion panel and the share button with their fields and handlers.
/// The configuration records register with the progress store (RegisterProgressTypes).
void RegisterOnlineTypes();

}  // namespace game
