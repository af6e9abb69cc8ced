// The mixer on plain buffers: levels, speed, pause, mute, one-shots, loops, ends and fades.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/audio/mixer.h"
#include "test_clips.h"

namespace engine::audio {
namespace {

using testing::ConstantClip;
using testing::RampClip;

// The output rate of kExact and the default rate of ConstantClip and RampClip. At pitch 1 the
// mixer therefore reads one clip frame per output frame, and after n frames the source's time is n
// / kRate.
constexpr int kRate = 48000;
// No fades: samples can be compared exactly. The fade test below uses the game's setting.
constexpr MixerConfig kExact{kRate, 0.0};

struct Rig {
  Mixer mixer;
  // Must stay below mixer: members are initialised in the order they are declared, and this one is
  // filled by calling mixer.AddSource().
  SourceId id;

  explicit Rig(MixerConfig config = kExact) : mixer(config), id(mixer.AddSource()) {}

  // Fails the test when the source handle is not valid. The assertion returns from this helper
  // only, so the test that called it still runs on.
  void Edit(const std::function<void(AudioSourceState&)>& f) { ASSERT_TRUE(mixer.Edit(id, f)); }
  // Sets clip, loop and pitch before Play within a single Edit, so no Mix call can come between
  // them and catch a half-configured source.
  void Start(ClipPtr clip, bool loop = false, float pitch = 1) {
    Edit([&](AudioSourceState& s) {
      s.SetClip(clip);
      s.SetLoop(loop);
      s.SetPitch(pitch);
      s.Play();
    });
  }
  std::vector<float> Mix(std::size_t frames) {
    // Two floats per frame, left then right. The -99 fill lies far outside the levels used here,
    // so a sample that Mix fails to write shows up instead of passing for silence.
    std::vector<float> out(2 * frames, -99.0f);
    mixer.Mix(out.data(), frames);
    return out;
  }
  // value() throws when the optional is empty, so this works only while id is valid. Tests that
  // remove a source look at the optional itself.
  AudioSourceView View() { return mixer.View(id).value(); }
};

// Stops at the first wrong sample, so a bad buffer gives one message rather than hundreds. As in
// Edit, the failed assertion leaves only this helper.
void ExpectAll(const std::vector<float>& buffer, float value, const char* what) {
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    ASSERT_NEAR(buffer[i], value, 1e-6) << what << " at sample " << i;
  }
}

TEST(Mixer, SourceAndListenerVolumesScaleBothChannels) {
  struct Case {
    float volume, listener, expected;
  };
  // The expected level is 0.5 * volume * listener, for instance 0.5 * 0.5 * 0.5 = 0.125. A volume
  // of 4 is held to 1: it gives 0.5, not 2.
  for (const Case& c : {Case{1, 1, 0.5f}, Case{0.5f, 1, 0.25f}, Case{1, 0.5f, 0.25f},
                        Case{0.5f, 0.5f, 0.125f}, Case{4, 1, 0.5f}, Case{0, 1, 0}}) {
    SCOPED_TRACE(::testing::Message() << "volume " << c.volume << " listener " << c.listener);
    Rig rig;
    rig.mixer.SetListenerVolume(c.listener);
    rig.Edit([&](AudioSourceState& s) { s.SetVolume(c.volume); });
    rig.Start(ConstantClip(0.5f, 1000));
    ExpectAll(rig.Mix(64), c.expected, "level");
  }
}

TEST(Mixer, GlobalVolumeZeroSilencesEverythingWhileSoundsMoveOn) {
  Rig rig;
  const SourceId other = rig.mixer.AddSource();
  rig.Start(ConstantClip(0.5f, 1000), true);
  rig.mixer.Edit(other, [](AudioSourceState& s) { s.PlayOneShot(ConstantClip(0.3f, 1000)); });
  rig.mixer.SetListenerVolume(0);
  ExpectAll(rig.Mix(200), 0, "output");
  // Silence must not stop the clock: 200 frames were mixed at volume 0, so the position is 200 /
  // 48000 s.
  EXPECT_DOUBLE_EQ(rig.View().time, 200.0 / kRate);
  rig.mixer.SetListenerVolume(1);
  // 0.5 from the looping clip plus 0.3 from the one-shot. The one-shot has 1000 frames and only
  // 210 are used up here, so it is still sounding.
  ExpectAll(rig.Mix(10), 0.8f, "output after the volume is back");
}

TEST(Mixer, PitchAndClipRateSetHowFastTheClipIsRead) {
  struct Case {
    int clipRate;
    float pitch;
    double framesPerOutputFrame;
  };
  // The read step is pitch * clipRate / kRate. The last case gives 2 * 22050 / 48000 = 0.91875
  // clip frames per output frame, which lands between frames nearly every time. The largest step
  // is 2, so 100 output frames stay well inside the 10000-frame ramp.
  for (const Case& c : {Case{kRate, 1, 1}, Case{kRate, 2, 2}, Case{kRate, 0.5f, 0.5},
                        Case{24000, 1, 0.5}, Case{96000, 1, 2}, Case{22050, 2, 44100.0 / kRate}}) {
    SCOPED_TRACE(::testing::Message() << "rate " << c.clipRate << " pitch " << c.pitch);
    Rig rig;
    // On a ramp, linear interpolation between frames is exact, so any read position shows.
    rig.Start(RampClip(10000, c.clipRate), false, c.pitch);
    const std::vector<float> out = rig.Mix(100);
    for (std::size_t k = 0; k < 100; ++k) {
      // The ramp rises by 0.001 per clip frame. With a step of 0.5, output frame 10 reads position
      // 5 and must hold 0.005.
      const float expected = static_cast<float>(k * c.framesPerOutputFrame * 0.001);
      ASSERT_NEAR(out[2 * k], expected, 1e-5) << "frame " << k;
      ASSERT_EQ(out[2 * k], out[2 * k + 1]) << "mono goes to both sides";
    }
    // Time is counted in seconds of the clip, not of the output: the 96000 Hz case has read 200
    // clip frames, which is 200 / 96000 s.
    EXPECT_NEAR(rig.View().time, 100 * c.framesPerOutputFrame / c.clipRate, 1e-9);
  }
}

TEST(Mixer, StereoClipsKeepTheirSides) {
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = kRate;
  clip->channels = 2;
  clip->samples = {0.1f, -0.2f, 0.1f, -0.2f, 0.1f, -0.2f};
  Rig rig;
  rig.Start(clip, true);
  // The clip has three frames, so six output frames read it twice. A wrap that slipped by a single
  // sample would swap the sides in the second pass.
  const std::vector<float> out = rig.Mix(6);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_FLOAT_EQ(out[2 * k], 0.1f);
    EXPECT_FLOAT_EQ(out[2 * k + 1], -0.2f);
  }
}

TEST(Mixer, PauseHoldsThePositionAndUnPauseGoesOnFromIt) {
  Rig rig;
  rig.Start(RampClip(1000));
  rig.Mix(100);
  rig.Edit([](AudioSourceState& s) { s.Pause(); });
  ExpectAll(rig.Mix(300), 0, "paused output");
  EXPECT_FALSE(rig.View().isPlaying);
  EXPECT_DOUBLE_EQ(rig.View().time, 100.0 / kRate);
  rig.Edit([](AudioSourceState& s) { s.UnPause(); });
  // The 300 paused frames must not count. Reading goes on at clip frames 100 and 101, which hold
  // 0.100 and 0.101 on the ramp.
  const std::vector<float> out = rig.Mix(2);
  EXPECT_NEAR(out[0], 0.100f, 1e-6);
  EXPECT_NEAR(out[2], 0.101f, 1e-6);
}

TEST(Mixer, MutedSourceStaysSilentButKeepsMoving) {
  Rig rig;
  rig.Start(RampClip(1000));
  rig.Mix(100);
  rig.Edit([](AudioSourceState& s) { s.SetMute(true); });
  ExpectAll(rig.Mix(100), 0, "muted output");
  EXPECT_TRUE(rig.View().isPlaying);
  EXPECT_DOUBLE_EQ(rig.View().time, 200.0 / kRate);
  rig.Edit([](AudioSourceState& s) { s.SetMute(false); });
  // 100 audible and 100 muted frames have passed, so the next one read is frame 200, holding
  // 0.200.
  EXPECT_NEAR(rig.Mix(1)[0], 0.200f, 1e-6) << "unmuting goes on mid-clip";
}

TEST(Mixer, OneShotsOverlapAndSumOnTopOfTheMainClip) {
  Rig rig;
  rig.Start(ConstantClip(0.1f, 1000), true);
  rig.Edit([](AudioSourceState& s) { s.PlayOneShot(ConstantClip(0.2f, 100, kRate, "a")); });
  const std::vector<float> first = rig.Mix(50);
  // The second argument scales this one-shot alone: 0.3 * 0.5 adds 0.15 to the sum.
  rig.Edit([](AudioSourceState& s) { s.PlayOneShot(ConstantClip(0.3f, 100, kRate, "b"), 0.5f); });
  EXPECT_EQ(rig.View().oneShots.size(), 2u);
  const std::vector<float> both = rig.Mix(100);
  const std::vector<float> after = rig.Mix(50);

  ExpectAll(first, 0.3f, "main and a");
  // This buffer covers output frames 50 to 149. Sound a runs over frames 0 to 99 and b over 50 to
  // 149, so the first half holds 0.1 + 0.2 + 0.15 = 0.45 and the second half 0.1 + 0.15 = 0.25.
  for (std::size_t k = 0; k < 50; ++k) ASSERT_NEAR(both[2 * k], 0.45f, 1e-6) << k;
  for (std::size_t k = 50; k < 100; ++k) ASSERT_NEAR(both[2 * k], 0.25f, 1e-6) << k;
  ExpectAll(after, 0.1f, "main alone");
  rig.mixer.Update();
  EXPECT_TRUE(rig.View().oneShots.empty());
  EXPECT_TRUE(rig.View().isPlaying);
}

TEST(Mixer, StopSilencesTheMainClipAndItsOneShots) {
  Rig rig;
  rig.Start(ConstantClip(0.1f, 1000), true);
  rig.Edit([](AudioSourceState& s) { s.PlayOneShot(ConstantClip(0.2f, 1000)); });
  rig.Mix(10);
  rig.Edit([](AudioSourceState& s) { s.Stop(); });
  // kExact has no fade, so silence must begin with the very first sample after Stop.
  ExpectAll(rig.Mix(50), 0, "stopped output");
  EXPECT_FALSE(rig.View().isPlaying);
  EXPECT_TRUE(rig.View().oneShots.empty());
}

TEST(Mixer, GlobalPauseHoldsEverySourceUntilItEnds) {
  Rig rig;
  const SourceId effects = rig.mixer.AddSource();
  rig.Start(RampClip(1000));
  rig.mixer.Edit(effects, [](AudioSourceState& s) { s.PlayOneShot(ConstantClip(0.5f, 150)); });
  rig.Mix(100);
  rig.mixer.SetListenerPause(true);
  // Sounds started during the pause wait too.
  rig.mixer.Edit(effects, [](AudioSourceState& s) { s.PlayOneShot(ConstantClip(0.25f, 10)); });
  // 500 frames is longer than either one-shot, so both would be over by now if the pause let them
  // run.
  ExpectAll(rig.Mix(500), 0, "globally paused output");
  EXPECT_DOUBLE_EQ(rig.View().time, 100.0 / kRate);
  EXPECT_TRUE(rig.View().isPlaying) << "the listener's pause is not the source's";
  rig.mixer.SetListenerPause(false);
  const std::vector<float> out = rig.Mix(60);
  // Output goes on at ramp frame 100. The first one-shot has played 100 of its 150 frames, and the
  // one added during the pause starts only now, so all three sound together until frame 10.
  EXPECT_NEAR(out[0], 0.100f + 0.5f + 0.25f, 1e-6);
  EXPECT_NEAR(out[2 * 20], 0.120f + 0.5f, 1e-6) << "the short one-shot ended";
  EXPECT_NEAR(out[2 * 55], 0.155f, 1e-6) << "the first one-shot had 50 frames left";
}

TEST(Mixer, LoopingClipWrapsWithoutAGapAndNonLoopingClipEnds) {
  struct Case {
    bool loop;
    float pitch;
    std::size_t framesHeard;  // of 250 output frames
    bool playingAfter;
    double timeAfter;
  };
  // At pitch 1 the loop has read 250 frames of a 100-frame clip and stands at frame 50; at pitch 2
  // it has read 500 and stands at 0. Without looping, the clip lasts 100 or 50 output frames, and
  // an ended source reports time 0.
  for (const Case& c : {Case{true, 1, 250, true, 50.0 / kRate}, Case{false, 1, 100, false, 0},
                        Case{true, 2, 250, true, 0}, Case{false, 2, 50, false, 0}}) {
    SCOPED_TRACE(::testing::Message() << "loop " << c.loop << " pitch " << c.pitch);
    Rig rig;
    rig.Start(RampClip(100), c.loop, c.pitch);
    const std::vector<float> out = rig.Mix(250);
    for (std::size_t k = 0; k < 250; ++k) {
      const std::size_t read = static_cast<std::size_t>(k * c.pitch) % 100;
      const float expected = k < c.framesHeard ? static_cast<float>(read) * 0.001f : 0.0f;
      ASSERT_NEAR(out[2 * k], expected, 1e-6) << "frame " << k;
    }
    EXPECT_EQ(rig.View().isPlaying, c.playingAfter);
    EXPECT_NEAR(rig.View().time, c.timeAfter, 1e-12);
  }
}

// The largest change between neighbouring output samples, across buffer boundaries.
float LargestStep(const std::vector<float>& samples) {
  float largest = 0;
  // Samples are interleaved, so the previous sample of the same channel lies two places back.
  // Comparing direct neighbours would measure left against right.
  for (std::size_t i = 2; i < samples.size(); ++i) {
    largest = std::max(largest, std::abs(samples[i] - samples[i - 2]));
  }
  return largest;
}

TEST(Mixer, EveryStartStopAndPauseFadesInsteadOfClicking) {
  struct Case {
    const char* name;
    std::function<void(Mixer&, SourceId)> change;
    float levelAfter;
  };
  // Turns an edit of the source's state into the (Mixer&, SourceId) form used by the table. f is
  // captured by copy because the returned lambda outlives this call.
  auto edit = [](std::function<void(AudioSourceState&)> f) {
    return [f](Mixer& m, SourceId id) { m.Edit(id, f); };
  };
  const Case cases[] = {
      {"stop", edit([](AudioSourceState& s) { s.Stop(); }), 0},
      {"pause", edit([](AudioSourceState& s) { s.Pause(); }), 0},
      {"restart", edit([](AudioSourceState& s) { s.Play(); }), 0.5f},
      {"mute", edit([](AudioSourceState& s) { s.SetMute(true); }), 0},
      {"volume", edit([](AudioSourceState& s) { s.SetVolume(0.2f); }), 0.1f},
      {"one-shot", edit([](AudioSourceState& s) { s.PlayOneShot(ConstantClip(0.4f, 5000)); }),
       0.9f},
      {"global pause", [](Mixer& m, SourceId) { m.SetListenerPause(true); }, 0},
      {"global volume", [](Mixer& m, SourceId) { m.SetListenerVolume(0); }, 0},
      {"remove", [](Mixer& m, SourceId id) { m.RemoveSource(id); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(MixerConfig{});  // the game's fade of 5 ms, 240 frames
    rig.Start(ConstantClip(0.5f, 48000), true);
    // 512 frames outlast the 240-frame fade, so the level has settled at 0.5 before the change is
    // made.
    std::vector<float> heard = rig.Mix(512);  // starting fades in as well
    c.change(rig.mixer, rig.id);
    const std::vector<float> after = rig.Mix(512);
    // Joined into one run so that the step between the last sample before the change and the first
    // one after it is measured too.
    heard.insert(heard.end(), after.begin(), after.end());
    EXPECT_NEAR(heard.front(), 0, 0.01f);
    // From here on only the buffers are examined, since the remove case leaves rig.id stale and
    // View would throw.
    EXPECT_NEAR(heard.back(), c.levelAfter, 1e-5);
    // A hard cut of this clip would jump by 0.5; a 240-frame fade moves 0.5 / 240 a frame.
    EXPECT_LT(LargestStep(heard), 0.5f / 240 * 1.5f);
  }
}

TEST(Mixer, SoundStartedWhileTheListenerIsSilentStaysSilent) {
  Rig rig(MixerConfig{});
  rig.mixer.SetListenerVolume(0);
  rig.Start(ConstantClip(0.5f, 48000), true);
  // The fade is on here, so a gain that started at full level and faded down to 0 would be heard
  // in the first 240 frames.
  ExpectAll(rig.Mix(512), 0, "output");
}

TEST(Mixer, UnPausingAfterAGlobalPauseFadesBackIn) {
  Rig rig(MixerConfig{});
  rig.Start(ConstantClip(0.5f, 48000), true);
  std::vector<float> heard = rig.Mix(512);
  rig.mixer.SetListenerPause(true);
  // Long enough for the whole fade-out, so the resumed part has to rise from silence again.
  const std::vector<float> paused = rig.Mix(512);
  rig.mixer.SetListenerPause(false);
  const std::vector<float> resumed = rig.Mix(512);
  // Appended in the order they were mixed; any other order would create jumps at the joints that
  // were never played.
  heard.insert(heard.end(), paused.begin(), paused.end());
  heard.insert(heard.end(), resumed.begin(), resumed.end());
  EXPECT_NEAR(resumed.back(), 0.5f, 1e-5);
  EXPECT_LT(LargestStep(heard), 0.5f / 240 * 1.5f);
}

TEST(Mixer, AdvanceMovesSoundsOnTheClockWithoutOutput) {
  struct Case {
    bool loop;
    float pitch;
    double seconds;
    bool playing;
    double time;
  };
  // A one-second clip.
  for (const Case& c : {Case{false, 1, 0.5, true, 0.5}, Case{false, 1, 1.1, false, 0},
                        Case{true, 1, 2.25, true, 0.25}, Case{false, 2, 0.6, false, 0},
                        Case{false, 0.5f, 1.5, true, 0.75}}) {
    SCOPED_TRACE(::testing::Message()
                 << "loop " << c.loop << " pitch " << c.pitch << " after " << c.seconds << " s");
    Rig rig;
    rig.Start(ConstantClip(0.5f, 1000, 1000), c.loop, c.pitch);
    // In frame-sized steps, as the engine's clock drives it.
    const int steps = static_cast<int>(std::lround(c.seconds / 0.05));
    for (int i = 0; i < steps; ++i) rig.mixer.Advance(0.05);
    EXPECT_EQ(rig.View().isPlaying, c.playing);
    EXPECT_NEAR(rig.View().time, c.time, 1e-9);
  }
}

TEST(Mixer, AdvanceEndsOneShotsAndRespectsBothPauses) {
  Rig rig;
  rig.Edit([](AudioSourceState& s) { s.PlayOneShot(ConstantClip(0.5f, 1000, 1000)); });
  rig.mixer.Advance(0.9);
  EXPECT_EQ(rig.View().oneShots.size(), 1u);
  // 0.9 + 0.2 s passes the end of the one-second clip. The one-shot leaves the view without a call
  // to Update.
  rig.mixer.Advance(0.2);
  EXPECT_TRUE(rig.View().oneShots.empty());

  rig.Start(ConstantClip(0.5f, 1000, 1000));
  rig.mixer.Advance(0.3);
  rig.Edit([](AudioSourceState& s) { s.Pause(); });
  // Five seconds would finish the clip several times over, so an unchanged time of 0.3 shows that
  // the source's own pause holds it. The second long Advance does the same for the listener's
  // pause.
  rig.mixer.Advance(5);
  EXPECT_DOUBLE_EQ(rig.View().time, 0.3);
  rig.Edit([](AudioSourceState& s) { s.UnPause(); });
  rig.mixer.SetListenerPause(true);
  rig.mixer.Advance(5);
  EXPECT_DOUBLE_EQ(rig.View().time, 0.3);
  rig.mixer.SetListenerPause(false);
  // 0.3 + 0.8 s is past the one-second end, so the clip finishes once both pauses are lifted.
  rig.mixer.Advance(0.8);
  EXPECT_FALSE(rig.View().isPlaying);
}

TEST(Mixer, TheDeviceThreadNeverFreesAClip) {
  // Freeing memory inside the audio callback can stall it; finished sounds are only marked
  // there, and the main thread lets go of them.
  Rig rig;
  // Observes the clip without keeping it alive. Once the block below closes, the test holds no
  // reference of its own, and expired() tells whether the mixer still does.
  std::weak_ptr<const AudioClip> watch;
  {
    const ClipPtr shot = ConstantClip(0.5f, 50);
    watch = shot;
    rig.Edit([&](AudioSourceState& s) { s.PlayOneShot(shot); });
  }
  rig.Mix(200);  // the one-shot ends in here
  // The view already leaves out the ended one-shot while the mixer still owns its clip; the two
  // must not be confused.
  EXPECT_TRUE(rig.View().oneShots.empty());
  EXPECT_FALSE(watch.expired()) << "freed by Mix";
  rig.mixer.Update();
  EXPECT_TRUE(watch.expired()) << "kept after the main thread's Update";
}

TEST(Mixer, RemovedSourceHandlesGoStaleEvenWhenTheSlotIsReused) {
  Mixer mixer(kExact);
  const SourceId a = mixer.AddSource();
  const SourceId b = mixer.AddSource();
  mixer.RemoveSource(a);
  EXPECT_FALSE(mixer.IsValid(a));
  // The callback itself reports a failure, so the test catches an Edit that returns false but has
  // run the function anyway.
  EXPECT_FALSE(mixer.Edit(a, [](AudioSourceState&) { ADD_FAILURE() << "ran on a stale handle"; }));
  EXPECT_FALSE(mixer.View(a).has_value());
  mixer.Update();
  const SourceId c = mixer.AddSource();
  // Handles a and c share an index, yet only c is valid. An index alone therefore does not
  // identify a source.
  EXPECT_EQ(c.index, a.index) << "the freed slot is reused";
  EXPECT_FALSE(mixer.IsValid(a));
  EXPECT_TRUE(mixer.IsValid(b));
  EXPECT_TRUE(mixer.IsValid(c));
  EXPECT_EQ(mixer.SourceCount(), 2u);
}

}  // namespace
}  // namespace engine::audio
