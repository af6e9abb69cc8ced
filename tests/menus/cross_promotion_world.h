#pragma once
// The game's start scene with its systems, the consent popup out of the way, for the
// cross-promotion panel and the share button.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/game_manager.h"
#include "core/toolbox.h"
#include "platform/engine/engine.h"
#include "platform/ui/sprite.h"
#include "progress/db.h"
#include "tests/support/headless_world.h"

namespace menustest {

class StartSceneWorld {
 public:
  /// `before` runs on the engine before the game's own systems are installed.
  explicit StartSceneWorld(std::function<void(engine::Engine&)> before = {})
      : w(Options(std::move(before))) {
    EXPECT_TRUE(w.LoadScene(0));
    w.StepFrames(1);  // the first launch: the consent popup is up
    engine::Destroy(w.Find("Consent"));
    w.StepFrames(1);
    gm = game::Toolbox::GameManager();
    db = game::Toolbox::DB();
    EXPECT_NE(gm, nullptr);
    EXPECT_NE(db, nullptr);
  }

  const std::string& Me() { return w.engine().app().identifier(); }

  vhtest::HeadlessWorld w;
  game::GameManager* gm = nullptr;
  game::DB* db = nullptr;

 private:
  static vhtest::HeadlessWorld::Options Options(std::function<void(engine::Engine&)> before) {
    vhtest::HeadlessWorld::Options o;
    o.fps = 64;
    o.registerTypes = game::RegisterAllTypes;
    o.installSystems = [before](engine::Engine& e) {
      if (before) before(e);
      game::InstallGameSystems(e);
    };
    return o;
  }
};

inline std::shared_ptr<engine::Texture2D> Picture(int width) {
  auto t = std::make_shared<engine::Texture2D>();
  t->width = width;
  t->height = 1;
  return t;
}

}  // namespace menustest
