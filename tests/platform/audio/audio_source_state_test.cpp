// The rules of one source, without a mixer: what plays, what is paused, what one-shots sound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "platform/audio/audio_source_state.h"
#include "test_clips.h"

namespace engine::audio {
namespace {

using testing::ConstantClip;
using ::testing::ElementsAre;

TEST(AudioSourceState, PlayPauseUnPauseStopMoveTheMainClipThroughItsStates) {
  AudioSourceState s;
  s.Play();  // no clip yet: nothing to play
  EXPECT_FALSE(s.isPlaying());

  // 1000 frames at 1000 Hz make one second, so the times 0.25 and 0.5 set below lie inside the
  // clip and are not clamped.
  const ClipPtr music = ConstantClip(0.1f, 1000, 1000, "music");
  s.SetClip(music);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  s.SetTime(0.25);
  EXPECT_DOUBLE_EQ(s.time(), 0.25);

  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  // isPlaying is false for a paused and for a stopped source alike; paused() and the kept time
  // tell them apart.
  EXPECT_TRUE(s.paused());
  EXPECT_DOUBLE_EQ(s.time(), 0.25);

  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_DOUBLE_EQ(s.time(), 0.25);

  s.Play();  // playing again restarts from the beginning
  EXPECT_DOUBLE_EQ(s.time(), 0.0);

  s.SetTime(0.5);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FALSE(s.paused());
  EXPECT_DOUBLE_EQ(s.time(), 0.0);
  // Stop rewinds but keeps the clip, so a later Play needs no new SetClip.
  EXPECT_EQ(s.View().clip, music);
}

TEST(AudioSourceState, OneShotsOverlapBesideTheMainClipAndStopDropsThem) {
  AudioSourceState s;
  const ClipPtr a = ConstantClip(0.1f, 100, 1000, "a");
  const ClipPtr b = ConstantClip(0.1f, 100, 1000, "b");
  s.PlayOneShot(a);
  s.PlayOneShot(b, 0.5f);
  s.PlayOneShot(a);
  s.PlayOneShot(nullptr);  // an absent clip plays nothing
  // One-shots are listed in the order they started. The same clip played twice has two entries,
  // and the null one has none.
  EXPECT_THAT(s.View().oneShots, ElementsAre(a, b, a));
  EXPECT_FALSE(s.isPlaying()) << "one-shots are not the main clip";

  s.SetClip(ConstantClip(0.1f, 100, 1000, "main"));
  s.Play();
  s.SetClip(ConstantClip(0.1f, 100, 1000, "other"));
  EXPECT_FALSE(s.isPlaying()) << "a new clip stops the old one";
  EXPECT_EQ(s.View().oneShots.size(), 3u) << "but leaves the one-shots alone";

  s.Stop();
  EXPECT_TRUE(s.View().oneShots.empty());
}

TEST(AudioSourceState, PauseHoldsOneShotsAndOnesPlayedWhilePausedWait) {
  AudioSourceState s;
  const ClipPtr a = ConstantClip(0.1f, 100, 1000, "a");
  s.PlayOneShot(a);
  // Pause takes effect even with no main clip set, since it holds the whole source. The one-shot
  // added afterwards joins the list without lifting the pause.
  s.Pause();
  s.PlayOneShot(a);
  const AudioSourceView view = s.View();
  EXPECT_TRUE(view.paused);
  EXPECT_EQ(view.oneShots.size(), 2u);
  s.Stop();
  EXPECT_TRUE(s.View().oneShots.empty());
  // Stop also ends the pause, so the source is not left holding what is played next.
  EXPECT_FALSE(s.View().paused);
}

TEST(AudioSourceState, SettingsAreClampedToTheirRanges) {
  struct Case {
    float volumeIn, volumeOut, pitchIn, pitchOut;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Volume is kept in 0 to 1 and pitch in 0 to kMaxPitch. NaN needs its own handling because it
  // compares false with both bounds and would pass through a plain clamp; it becomes volume 0 and
  // pitch 1.
  for (const Case& c : {Case{0.5f, 0.5f, 1.5f, 1.5f}, Case{-1, 0, -2, 0},
                        Case{3, 1, 10, AudioSourceState::kMaxPitch}, Case{nan, 0, nan, 1}}) {
    AudioSourceState s;
    s.SetVolume(c.volumeIn);
    s.SetPitch(c.pitchIn);
    EXPECT_EQ(s.volume(), c.volumeOut);
    EXPECT_EQ(s.pitch(), c.pitchOut);
  }
  AudioSourceState s;
  s.SetClip(ConstantClip(0.1f, 100, 1000));
  // The clip has frames 0 to 99 at 1000 Hz, so the latest position is 99 / 1000 = 0.099 s and not
  // its length of 0.1 s.
  s.SetTime(5);
  EXPECT_DOUBLE_EQ(s.time(), 0.099) << "clamped to the last frame";
  s.SetTime(-1);
  EXPECT_DOUBLE_EQ(s.time(), 0.0);
}

}  // namespace
}  // namespace engine::audio
