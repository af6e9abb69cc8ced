// The real game from launch through the menus into level 1 and back home, once with pointer
// clicks and once with the keyboard alone, on the real assets.
#include <gtest/gtest.h>

#include <string>

#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "menus/menu_handler.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "progress/db.h"
#include "tests/menus/menu_world.h"
#include "tests/support/headless_world.h"

namespace {

using engine::KeyCode;

class MenuFlow : public ::testing::Test {
 protected:
  MenuFlow() : w(menutest::GameOptions()) {}

  int ActiveScene() { return w.engine().scenes().activeScene()->buildIndex; }
  std::string Focused() {
    engine::GameObject* go = w.engine().GetSystem<engine::UiSystem>()->focus().focused();
    return go ? go->name : "";
  }
  /// Tab until `name` has the focus (at most a screenful of widgets).
  ::testing::AssertionResult TabTo(const std::string& name) {
    for (int i = 0; i < 16 && Focused() != name; ++i) w.TapKey(KeyCode::Tab);
    if (Focused() == name) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no focus on " << name << " (at " << Focused() << ")";
  }
  ::testing::AssertionResult Enter() {
    w.TapKey(KeyCode::Return);
    return ::testing::AssertionSuccess();
  }
  void Launch() {
    ASSERT_TRUE(w.LoadScene(0));
    w.StepFrames(1);
    game::Toolbox::DB()->prefs.GoldCoins() = 321;
    ASSERT_TRUE(w.Click("Agree"));  // the first-run consent
    ASSERT_TRUE(w.StepUntil([&] { return w.Find("MainMenu") != nullptr; }, 5));
  }
  /// Level 1 is loading behind the loading screen; waits for it to be up.
  void InLevel() {
    bool sawLoading = false;
    ASSERT_TRUE(w.StepUntil(
        [&] {
          sawLoading = sawLoading || w.Find("Loading") != nullptr;
          return ActiveScene() >= 2 && game::Toolbox::GameplayScript() != nullptr;
        },
        30));
    EXPECT_TRUE(sawLoading);
    EXPECT_EQ(game::Toolbox::DB()->prefs.LastSelectedLevel(), 0);
    w.StepSeconds(1);
  }
  /// Back in the menu scene: the main menu with the coins of the record and the menu music.
  void AtHome() {
    ASSERT_TRUE(w.StepUntil([&] { return ActiveScene() == 1 && w.Find("MainMenu"); }, 30));
    w.StepFrames(2);
    engine::GameObject* amount = w.Find("Amount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->GetComponent<engine::Text>()->text,
              std::to_string(game::Toolbox::DB()->prefs.GoldCoins()));
    game::SoundManager* sound = game::Toolbox::Soundmanager();
    auto music = sound->bgMusicSource->View();
    EXPECT_TRUE(music.isPlaying);
    EXPECT_EQ(music.clip, sound->menuBG->pcm());
    EXPECT_TRUE(w.HasNoErrors());
  }

  vhtest::HeadlessWorld w;
};

TEST_F(MenuFlow, ByPointer) {
  Launch();
  ASSERT_TRUE(w.Click("Play"));
  w.StepFrames(2);
  ASSERT_NE(w.Find("VehicleSelection"), nullptr);
  ASSERT_TRUE(w.Click("Play"));
  w.StepFrames(2);
  ASSERT_NE(w.Find("ModeSelection"), nullptr);
  ASSERT_TRUE(w.Click("Career"));
  w.StepFrames(2);
  ASSERT_NE(w.Find("LevelSelection"), nullptr);
  ASSERT_TRUE(w.Click("Level0"));
  InLevel();
  ASSERT_TRUE(w.Click("PauseButton"));
  w.StepFrames(2);
  ASSERT_TRUE(w.Click("Home"));
  AtHome();
}

TEST_F(MenuFlow, ByKeyboardAlone) {
  Launch();
  w.StepFrames(1);
  EXPECT_EQ(Focused(), "Play") << "the main menu opens on Play";
  Enter();
  w.StepFrames(2);
  ASSERT_NE(w.Find("VehicleSelection"), nullptr);
  EXPECT_EQ(Focused(), "Play");
  Enter();
  w.StepFrames(2);
  ASSERT_NE(w.Find("ModeSelection"), nullptr);
  EXPECT_EQ(Focused(), "Career");
  Enter();
  w.StepFrames(2);
  ASSERT_NE(w.Find("LevelSelection"), nullptr);
  EXPECT_EQ(Focused(), "Level0");
  // Backspace is the screen's Back button: out to the modes and in again.
  w.TapKey(KeyCode::Backspace);
  w.StepFrames(1);
  ASSERT_NE(w.Find("ModeSelection"), nullptr);
  Enter();
  w.StepFrames(2);
  ASSERT_EQ(Focused(), "Level0");
  Enter();
  InLevel();
  w.TapKey(KeyCode::P);  // the HUD's pause key
  w.StepFrames(2);
  ASSERT_NE(w.Find("Pause"), nullptr);
  ASSERT_TRUE(TabTo("Home"));
  Enter();
  AtHome();
}

}  // namespace
