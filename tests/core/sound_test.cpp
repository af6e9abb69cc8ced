// The sound manager's rules: settings mute its sources, both off silences the game, effects
// layer, music loops and restarts, and the menu music plays on across the first scene change.
#include "core_world.h"
#include "platform/audio/audio_clip_asset.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"

namespace {

using coretest::CoreWorld;
using coretest::Tone;

class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Launch(0);
    sm = game::Toolbox::Soundmanager();
    ASSERT_NE(sm, nullptr);
    sm->menuBG = menu;  // before the sound manager starts
    w.Frames(1);
  }
  engine::audio::AudioSourceView Effects() { return sm->audioo->View(); }
  engine::audio::AudioSourceView Music() { return sm->bgMusicSource->View(); }
  // Both settings are stored before either update runs, because the updates work from the stored
  // values and the output volume depends on the two together.
  void Apply(bool gameAudio, bool gameMusic) {
    game::Toolbox::DB()->prefs.GameAudio() = gameAudio;
    game::Toolbox::DB()->prefs.GameMusic() = gameMusic;
    sm->UpdateSoundStatus();
    sm->UpdateMusicStatus();
    w.Frames(1);  // source fields reach the mixer at the end of the frame
  }

  CoreWorld w;
  game::SoundManager* sm = nullptr;
  std::shared_ptr<engine::AudioClip> menu = Tone("menu", 20);
};

TEST_F(Sound, SettingsMuteTheSourcesAndBothOffSilenceTheWholeGame) {
  struct Case {
    bool gameAudio, gameMusic;
    float volume;
  };
  // The volume drops to 0 in the one row with both off. The last row follows it directly, so it
  // also proves that the silence is lifted again.
  const Case cases[] = {
      {true, true, 1}, {false, true, 1}, {true, false, 1}, {false, false, 0}, {true, true, 1}};
  for (const Case& c : cases) {
    Apply(c.gameAudio, c.gameMusic);
    EXPECT_EQ(Effects().mute, !c.gameAudio);
    EXPECT_EQ(Music().mute, !c.gameMusic);
    EXPECT_EQ(engine::AudioListener::volume(), c.volume) << c.gameAudio << c.gameMusic;
  }
  // From both off, either one switched back on restores the output.
  Apply(false, false);
  game::Toolbox::DB()->prefs.GameMusic() = true;
  // Just one of the two updates is called here, and the other one further down, so each must
  // restore the output by itself. The listener volume is checked without a frame in between,
  // unlike the mute of the sources.
  sm->UpdateMusicStatus();
  EXPECT_EQ(engine::AudioListener::volume(), 1);
  Apply(false, false);
  game::Toolbox::DB()->prefs.GameAudio() = true;
  sm->UpdateSoundStatus();
  EXPECT_EQ(engine::AudioListener::volume(), 1);
}

TEST_F(Sound, StartPlaysTheMenuMusicLoopingAndAppliesTheStoredSettings) {
  // Nothing is called first: the single frame in SetUp has already started the music, and
  // comparing the sample data shows which clip is playing.
  EXPECT_EQ(Music().clip, menu->pcm());
  EXPECT_TRUE(Music().isPlaying);
  EXPECT_TRUE(Music().loop);
  EXPECT_FALSE(Effects().mute);
}

TEST_F(Sound, EffectsLayerOnOneSourceAndAnAbsentClipDoesNothing) {
  auto click = Tone("click", 0.5), horn = Tone("horn", 0.5);
  sm->PlaySound(click);
  sm->PlaySound(horn);
  sm->PlaySound(nullptr);
  auto shots = Effects().oneShots;
  // Three calls leave two shots: the second effect does not cut off the first, and the null clip
  // adds no shot and, as checked below, no error.
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0], click->pcm());
  EXPECT_EQ(shots[1], horn->pcm());
  EXPECT_TRUE(w.Errors().empty());
}

TEST_F(Sound, PlayBGSoundRestartsTheTrackAlreadyPlaying) {
  w.Seconds(1);
  EXPECT_GT(Music().time, 0.9);
  // The same clip is passed while it is about a second in, so a position near 0 can only come from
  // a restart.
  sm->PlayBGSound(menu);
  EXPECT_LT(Music().time, 0.05);
  EXPECT_TRUE(Music().isPlaying);
  auto drive = Tone("drive", 5);
  sm->PlayBGSound(drive);
  EXPECT_EQ(Music().clip, drive->pcm());
  EXPECT_TRUE(Music().loop);
}

TEST_F(Sound, PauseHoldsBothSourcesAndStopEndsTheMusic) {
  sm->PlaySound(Tone("click", 2));
  sm->Pause_All();
  EXPECT_TRUE(Music().paused);
  EXPECT_TRUE(Effects().paused);
  double at = Music().time;
  w.Seconds(1);
  // Exact equality is meant: a paused track may not advance at all during the second that passes.
  EXPECT_EQ(Music().time, at);
  sm->UnPause_All();
  EXPECT_TRUE(Music().isPlaying);
  // The music was just seen playing again, so the check below shows the effect of the stop and not
  // of the earlier pause.
  sm->Stop_PlayingBGSound();
  EXPECT_FALSE(Music().isPlaying);
}

TEST_F(Sound, MenuMusicStartedAtLaunchPlaysOnThroughTheChangeToTheMenuScene) {
  // Drops whatever the game manager began at launch, leaving the load below as the one scene
  // change in this test.
  game::Toolbox::GameManager()->StopAllCoroutines();
  game::Toolbox::GameManager()->LoadScene(1, false, 0);
  w.Seconds(1);
  ASSERT_EQ(w.ActiveScene(), 1);
  EXPECT_EQ(Music().clip, menu->pcm());
  EXPECT_TRUE(Music().isPlaying);
  EXPECT_GT(Music().time, 0.9);  // not restarted by the scene change
}

}  // namespace
