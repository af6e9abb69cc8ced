#pragma once
// The real game on the real assets, brought to the menu scene with a record the test sets up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "menus/menu_handler.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"
#include "progress/db.h"
#include "tests/support/game_options.h"
#include "tests/support/headless_world.h"

namespace menutest {

using vhtest::GameOptions;

class MenuWorld : public ::testing::Test {
 protected:
  MenuWorld() : w(GameOptions()) {}

  game::Prefs& prefs() { return game::Toolbox::DB()->prefs; }
  game::GameManager& manager() { return *game::Toolbox::GameManager(); }
  game::MenuHandler& handler() { return *game::Toolbox::MenuHandler(); }

  /// The start scene's services, then the menu scene; `setUp` changes the record in between.
  void OpenMenu(const std::function<void(game::Prefs&)>& setUp = {}) {
    ASSERT_TRUE(w.LoadScene(0));
    w.StepFrames(1);
    if (setUp) setUp(prefs());
    ReloadMenu();
  }
  void ReloadMenu() {
    ASSERT_TRUE(w.LoadScene(1));
    w.StepFrames(2);
  }
  int ActiveScene() { return w.engine().scenes().activeScene()->buildIndex; }
  /// Whether the screen object `name` is active (found also while inactive).
  bool Shown(const std::string& name) { return w.Find(name) != nullptr; }
  std::string TextOf(const std::string& objectName) {
    engine::GameObject* go = w.Find(objectName);
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no " + objectName + ">";
  }
  bool MenuMusicPlaying() {
    game::SoundManager* sound = game::Toolbox::Soundmanager();
    auto music = sound->bgMusicSource->View();
    return music.isPlaying && sound->menuBG && music.clip == sound->menuBG->pcm();
  }

  vhtest::HeadlessWorld w;
};

}  // namespace menutest
