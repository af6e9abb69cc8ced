// Choosing the device: headless on request, SDL when it opens, headless with one warning when not.
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/sdl_audio_device.h"
#include "test_clips.h"

namespace engine::audio {
namespace {

using ::testing::HasSubstr;

struct Warnings {
  std::vector<std::string> lines;
  AudioSystem::LogFn Fn() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

bool SdlHasDriver(const char* name) {
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    if (std::string(SDL_GetAudioDriver(i)) == name) return true;
  }
  return false;
}

TEST(AudioSystem, HeadlessRunsSoundsOnTheFrameClock) {
  Warnings warnings;
  auto system = AudioSystem::Create(true, warnings.Fn());
  EXPECT_TRUE(system->IsHeadless());
  EXPECT_EQ(system->device().Name(), "headless");
  EXPECT_TRUE(warnings.lines.empty());

  Mixer& mixer = system->mixer();
  const SourceId id = mixer.AddSource();
  mixer.Edit(id, [](AudioSourceState& s) {
    s.SetClip(testing::ConstantClip(0.5f, 500, 1000));
    s.Play();
  });
  for (int frame = 0; frame < 9; ++frame) system->Update(1.0 / 20);
  EXPECT_TRUE(mixer.View(id)->isPlaying);
  system->Update(1.0 / 20);
  system->Update(1.0 / 20);
  EXPECT_FALSE(mixer.View(id)->isPlaying) << "a half-second clip is over after 0.55 s";
}

TEST(AudioSystem, WithoutASoundCardFallsBackToHeadlessWithOneWarning) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Warnings warnings;
  auto system = AudioSystem::Create(false, warnings.Fn());
  EXPECT_TRUE(system->Opening());
  EXPECT_FALSE(system->IsHeadless()) << "nothing is known before the open has ended";
  system->FinishOpening();
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(system->Opening());
  EXPECT_TRUE(system->IsHeadless());
  ASSERT_EQ(warnings.lines.size(), 1u);
  EXPECT_THAT(warnings.lines[0], HasSubstr("No audio device could be opened"));
}

TEST(AudioSystem, SoundsPlayedWhileTheCardOpensWaitForItAndStartFromTheirBeginning) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto system = AudioSystem::Create(false, {});
  Mixer& mixer = system->mixer();
  const SourceId id = mixer.AddSource();
  mixer.Edit(id, [](AudioSourceState& s) {
    s.SetClip(testing::ConstantClip(0.5f, 500, 1000));
    s.Play();
  });
  // The first frame starts the open; however long it takes, the clip waits where it is.
  system->Update(2.0);
  EXPECT_EQ(system->device().Name(), "opening");
  EXPECT_TRUE(mixer.View(id)->isPlaying);
  EXPECT_EQ(mixer.View(id)->time, 0.0);
  system->FinishOpening();
  unsetenv("SDL_AUDIODRIVER");
  // No card: the headless device takes over and the whole half second is still to come.
  system->Update(0.3);
  EXPECT_TRUE(mixer.View(id)->isPlaying);
  EXPECT_NEAR(mixer.View(id)->time, 0.3, 1e-6);
  system->Update(0.3);
  EXPECT_FALSE(mixer.View(id)->isPlaying);
}

TEST(AudioSystem, ClosingBeforeTheFirstFrameNeverOpensTheCard) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Warnings warnings;
  auto system = AudioSystem::Create(false, warnings.Fn());
  system->Close();
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(system->Opening());
  EXPECT_TRUE(warnings.lines.empty()) << "no open was tried, so none failed";
}

TEST(AudioSystem, OpensTheSdlDeviceWhenOneIsThere) {
  if (!SdlHasDriver("dummy")) GTEST_SKIP() << "this SDL has no dummy audio driver";
  // The dummy driver stands in for a sound card: a real device thread pulling buffers.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Warnings warnings;
  auto system = AudioSystem::Create(false, warnings.Fn());
  const SourceId id = system->mixer().AddSource();
  system->mixer().Edit(
      id, [](AudioSourceState& s) { s.PlayOneShot(testing::ConstantClip(0.5f, 48000)); });
  system->Update(0.02);  // starts the open
  system->FinishOpening();
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(system->IsHeadless());
  EXPECT_EQ(system->device().Name(), "sdl");
  EXPECT_TRUE(warnings.lines.empty());
  system->Update(0.02);  // the clock does not move sounds on a real device
  system->Close();
  system->Close();  // closing twice is harmless
}

TEST(AudioSystem, GameThreadEditsWhileTheDeviceThreadMixes) {
  // Nothing here waits on the clock; the sanitizer builds watch the two threads share the mixer.
  if (!SdlHasDriver("dummy")) GTEST_SKIP() << "this SDL has no dummy audio driver";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto system = AudioSystem::Create(false, {}, MixerConfig{48000, 0.002});
  system->FinishOpening();
  unsetenv("SDL_AUDIODRIVER");
  ASSERT_FALSE(system->IsHeadless());
  Mixer& mixer = system->mixer();
  std::vector<SourceId> ids;
  for (int round = 0; round < 3000; ++round) {
    if (ids.size() < 8) ids.push_back(mixer.AddSource());
    const SourceId id = ids[static_cast<std::size_t>(round) % ids.size()];
    mixer.Edit(id, [round](AudioSourceState& s) {
      s.SetClip(testing::ConstantClip(0.1f, 64 + round % 200));
      s.SetLoop(round % 3 == 0);
      s.Play();
      s.PlayOneShot(testing::ConstantClip(0.1f, 32));
      if (round % 5 == 0) s.Pause();
      if (round % 7 == 0) s.Stop();
    });
    if (round % 11 == 0) {
      mixer.RemoveSource(ids.front());
      ids.erase(ids.begin());
    }
    if (round % 13 == 0) mixer.SetListenerPause(round % 2 == 0);
    system->Update(0.0);
  }
  system->Close();
  EXPECT_EQ(mixer.SourceCount(), ids.size());
}

}  // namespace
}  // namespace engine::audio

namespace {

// Without a sound card raw ALSA fills the terminal before it fails: the sound servers go first
// and ALSA is tried only where a card is.
TEST(SdlAudioDrivers, ServersFirstTheHardwareOnlyWithACardNeverTheDummies) {
  const std::vector<std::string> debian{"pulseaudio", "alsa", "sndio", "pipewire",
                                        "dsp",        "disk", "dummy"};
  struct Case {
    std::vector<std::string> available;
    bool card;
    const char* order;
  };
  const Case cases[] = {
      {debian, true, "pipewire,pulseaudio,alsa,sndio,dsp"},
      {debian, false, "pipewire,pulseaudio"},
      {{"alsa", "dummy"}, false, ""},
      {{"alsa", "dummy"}, true, "alsa"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::audio::PreferredAudioDrivers(c.available, c.card), c.order) << c.order;
}

}  // namespace
