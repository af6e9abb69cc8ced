// The real game from the real assets: the settings opened from the main menu and from the HUD
// during a level, shadows and music switched off, the game restarted on the same saves, and both
// still off.
#include <gtest/gtest.h>

#include <string>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "menus/setting_choice.h"
#include "menus/settings_listner.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/render/scene/frame_renderer.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "progress/db.h"
#include "tests/support/game_options.h"
#include "tests/support/headless_world.h"

namespace {

using vhtest::GameOptions;

int ActiveScene(vhtest::HeadlessWorld& w) {
  return w.engine().scenes().activeScene()->buildIndex;
}

bool Shadows(vhtest::HeadlessWorld& w) {
  return w.engine().settings().GetInt(engine::FrameRenderer::kShadowsSetting, 1) != 0;
}

bool MusicMuted() {
  return game::Toolbox::Soundmanager()->bgMusicSource->mute;
}

game::SettingsListner* Settings(vhtest::HeadlessWorld& w) {
  engine::GameObject* go = w.Find("Settings");
  return go ? go->GetComponent<game::SettingsListner>() : nullptr;
}

std::string Shown(vhtest::HeadlessWorld& w, const char* choice) {
  engine::GameObject* go = w.Find(choice);
  auto* c = go ? go->GetComponent<game::SettingChoice>() : nullptr;
  return c ? c->valueTxt->text : std::string("<no ") + choice + ">";
}

TEST(SettingsAcrossRestart, SwitchedOffFromTheMainMenuAndTheHudAndStillOffAfterARestart) {
  vhtest::HeadlessWorld w(GameOptions());
  ASSERT_TRUE(w.LoadScene(0));
  w.StepFrames(1);
  ASSERT_TRUE(w.Click("Agree"));
  ASSERT_TRUE(w.StepUntil([&] { return ActiveScene(w) == 1 && w.Find("MainMenu"); }, 5));
  w.StepFrames(2);
  EXPECT_TRUE(Shadows(w));
  EXPECT_FALSE(MusicMuted());

  // The main menu's settings button: shadows off and a lower 3D resolution.
  ASSERT_TRUE(w.Click("SettingsButton"));
  w.StepFrames(1);
  ASSERT_NE(Settings(w), nullptr);
  ASSERT_TRUE(w.Click("ShadowsSwitch"));
  ASSERT_TRUE(w.Click("ResolutionLower"));
  EXPECT_FALSE(Shadows(w)) << "the renderer reads it from the next frame";
  EXPECT_EQ(Shown(w, "ResolutionChoice"), "90%");
  ASSERT_TRUE(w.Click("Close"));
  w.StepFrames(1);
  EXPECT_EQ(Settings(w), nullptr);

  // Into level 0 as the menu's last step does, then the HUD's settings button: shadows show
  // off there too, and the music goes off.
  game::Toolbox::DB()->prefs.LastSelectedLevel() = 0;
  game::Toolbox::GameManager()->LoadScene(2, true, 0);
  ASSERT_TRUE(w.StepUntil([&] { return ActiveScene(w) == 2 && w.Find("SettingsButton"); }, 10));
  w.StepFrames(2);
  ASSERT_TRUE(w.Click("SettingsButton"));
  w.StepFrames(1);
  ASSERT_NE(Settings(w), nullptr);
  EXPECT_FALSE(Settings(w)->shadowsToggle->isOn);
  ASSERT_TRUE(w.Click("TabSound"));
  w.StepFrames(1);
  ASSERT_TRUE(w.Click("MusicSwitch"));
  EXPECT_TRUE(MusicMuted()) << "silent at once";
  ASSERT_TRUE(w.Click("Close"));
  w.StepFrames(1);
  EXPECT_EQ(Settings(w), nullptr);
  EXPECT_TRUE(w.HasNoErrors());
  w.engine().Quit();  // the quit step saves the record

  vhtest::HeadlessWorld again(GameOptions(w.dataDir()));
  ASSERT_TRUE(again.LoadScene(0));
  ASSERT_TRUE(
      again.StepUntil([&] { return ActiveScene(again) == 1 && again.Find("MainMenu"); }, 5));
  again.StepFrames(2);
  EXPECT_FALSE(Shadows(again));
  EXPECT_TRUE(MusicMuted());
  ASSERT_TRUE(again.Click("SettingsButton"));
  again.StepFrames(1);
  ASSERT_NE(Settings(again), nullptr);
  EXPECT_FALSE(Settings(again)->shadowsToggle->isOn);
  EXPECT_FALSE(Settings(again)->musicToggle->isOn);
  EXPECT_EQ(Shown(again, "ResolutionChoice"), "90%");
  EXPECT_TRUE(again.HasNoErrors());
}

}  // namespace
