#pragma once
// The real start scene with the game's own dialog templates, past the first launch's consent
// popup, for the dialog and daily-reward tests.
#include <gtest/gtest.h>

#include <string>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/game_manager.h"
#include "core/toolbox.h"
#include "platform/engine/engine.h"
#include "progress/db.h"
#include "tests/support/game_options.h"
#include "tests/support/headless_world.h"

namespace dialogstest {

using vhtest::GameOptions;

class DialogsWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.LoadScene(0));
    w.StepFrames(1);
    // The first launch's consent popup would lie over every dialog.
    if (engine::GameObject* consent = w.Find("Consent")) engine::Destroy(consent);
    w.StepFrames(1);
    gm = game::Toolbox::GameManager();
    ASSERT_NE(gm, nullptr);
  }
  game::Prefs& prefs() { return game::Toolbox::DB()->prefs; }
  template <class T>
  T* Open(void (game::GameManager::*factory)(), const std::string& name) {
    (gm->*factory)();
    w.StepFrames(1);
    engine::GameObject* go = w.Find(name);
    if (!go) {
      ADD_FAILURE() << "no " << name << " opened; " << w.HasNoErrors().message();
      return nullptr;
    }
    return go->GetComponent<T>();
  }

  vhtest::HeadlessWorld w{GameOptions()};
  game::GameManager* gm = nullptr;
};

}  // namespace dialogstest
