#pragma once
// A start scene on a later launch (no consent), with the start-up hand-over to the menu
// cancelled so that each test asks for its own scene change.
#include "core/loading.h"
#include "core_world.h"

namespace coretest {

class SceneLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Launch(0);
    w.Frames(1);
    w.eng().Quit();
    w.Relaunch();
    w.Launch(0);
    w.Frames(1);
    gm = game::Toolbox::GameManager();
    ASSERT_NE(gm, nullptr);
    gm->StopAllCoroutines();  // drop the start-up hand-over; each test asks for its own load
  }
  game::Loading* LoadingScreen() const {
    engine::GameObject* go = w.Find("Loading");
    return go ? go->GetComponent<game::Loading>() : nullptr;
  }
  CoreWorld w;
  game::GameManager* gm = nullptr;
};

}  // namespace coretest
