// The real game from the real assets: the first launch through the consent popup to the menu
// scene, then a relaunch on the same saves straight to the menu after the start scene's pause.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "platform/audio/audio_source.h"
#include "progress/progress_store.h"
#include "tests/support/headless_world.h"

namespace {

vhtest::HeadlessWorld::Options GameOptions() {
  vhtest::HeadlessWorld::Options o;
  o.fps = 60;
  o.registerTypes = game::RegisterAllTypes;
  o.installSystems = game::InstallGameSystems;
  return o;
}

int ActiveScene(vhtest::HeadlessWorld& w) {
  return w.engine().scenes().activeScene()->buildIndex;
}

game::Prefs Stored(const std::string& dataDir) {
  game::ProgressStore store(dataDir, {});
  game::Prefs p;
  store.Load_Binary_Prefs(p);
  return p;
}

TEST(FirstLaunch, ConsentThenMenuAndARelaunchGoesStraightToTheMenuAfterThreeSeconds) {
  const auto saved = std::filesystem::temp_directory_path() / "vh-e2e-first-launch-file";
  {
    vhtest::HeadlessWorld w(GameOptions());
    ASSERT_TRUE(w.LoadScene(0));
    w.StepFrames(1);
    ASSERT_NE(w.Find("Consent"), nullptr);
    EXPECT_TRUE(Stored(w.dataDir()).FirstRun());
    EXPECT_EQ(Stored(w.dataDir()).GoldCoins(), 250);
    w.StepSeconds(5);
    EXPECT_EQ(ActiveScene(w), 0);  // waits for the player

    EXPECT_TRUE(w.Click("Agree"));
    EXPECT_FALSE(Stored(w.dataDir()).FirstRun());  // the load saved first
    bool sawLoading = false;
    ASSERT_TRUE(w.StepUntil(
        [&] {
          sawLoading = sawLoading || w.Find("Loading") != nullptr;
          return ActiveScene(w) == 1;
        },
        0.1));
    EXPECT_FALSE(sawLoading);
    EXPECT_EQ(w.Find("Consent"), nullptr);
    // The menu music started on the start scene plays on in the menu scene.
    game::SoundManager* sound = game::Toolbox::Soundmanager();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->menuBG, nullptr);
    auto music = sound->bgMusicSource->View();
    EXPECT_EQ(music.clip, sound->menuBG->pcm());
    EXPECT_TRUE(music.isPlaying);
    EXPECT_TRUE(w.HasNoErrors());
    std::filesystem::copy_file(w.dataDir() + "/file", saved,
                               std::filesystem::copy_options::overwrite_existing);
  }
  vhtest::HeadlessWorld w(GameOptions());
  std::filesystem::copy_file(saved, w.dataDir() + "/file");
  std::filesystem::remove(saved);
  ASSERT_TRUE(w.LoadScene(0));
  w.StepSeconds(2.9);
  EXPECT_EQ(ActiveScene(w), 0);
  EXPECT_EQ(w.Find("Consent"), nullptr);
  ASSERT_TRUE(w.StepUntil([&] { return ActiveScene(w) == 1; }, 0.3));
  EXPECT_EQ(w.Find("Consent"), nullptr);
  EXPECT_TRUE(w.HasNoErrors());
}

}  // namespace
