#pragma once

namespace game {

/// Registers the menu and dialog components with their fields and button handlers. Safe to call
/// more than once.
void RegisterMenusTypes();
/// The dialogs' part of it (settings, shop, quit, review, confirmation, name, rewards).
void RegisterDialogsTypes();

}  // namespace game
