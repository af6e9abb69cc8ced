#pragma once
// The whole game in a headless world: every type and system the executable registers, at 60
// frames a second. For the tests that play the real game from the real assets (link vh_app).
#include <string>
#include <utility>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "tests/support/headless_world.h"

namespace vhtest {

/// `restartFrom`: a data folder of an earlier world, to start the game again on what it saved.
inline HeadlessWorld::Options GameOptions(std::string restartFrom = {}) {
  HeadlessWorld::Options o;
  o.fps = 60;
  o.registerTypes = game::RegisterAllTypes;
  o.installSystems = game::InstallGameSystems;
  o.restartFrom = std::move(restartFrom);
  return o;
}

}  // namespace vhtest
