#pragma once
// The whole game in a headless world: every type and system the executable registers, at 60
// frames a second. For the tests that play the real game from the real assets (link vh_app).
#include "app/app_main.h"
#include "app/game_systems.h"
#include "tests/support/headless_world.h"

namespace vhtest {

inline HeadlessWorld::Options GameOptions() {
  HeadlessWorld::Options o;
  o.fps = 60;
  o.registerTypes = game::RegisterAllTypes;
  o.installSystems = game::InstallGameSystems;
  return o;
}

}  // namespace vhtest
