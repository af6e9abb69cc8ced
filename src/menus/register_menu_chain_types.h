#pragma once

namespace game {

/// The menu chain's screens (main menu, showroom, mode and level selection), PlayerObjData and
/// the menu data records.
void RegisterMenuChainTypes();

}  // namespace game
