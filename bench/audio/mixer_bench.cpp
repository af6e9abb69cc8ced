// What one device buffer costs: 32 sources (engine loops, music, one-shots) into 512 frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/mixer.h"

namespace engine::audio {
namespace {

// Fills a mono clip with a sawtooth that repeats every 100 frames: frame 0 is -0.5, frame 99 is
// 0.49, and frame 100 drops back to -0.5. At 22050 Hz that is a tone of 220.5 Hz.
ClipPtr Tone(int rate, std::size_t frames) {
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = rate;
  clip->channels = 1;
  clip->samples.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) clip->samples[i] = (i % 100) * 0.01f - 0.5f;
  return clip;
}

// range(0): sources; range(1): one-shots on each source beside its looping main clip.
void BM_Mix512(benchmark::State& state) {
  Mixer mixer;
  const ClipPtr loop = Tone(22050, 44100);
  // This clip holds 60 s of audio at its own rate, against 2 s for the loop.
  const ClipPtr shot = Tone(22050, 22050 * 60);
  for (int i = 0; i < state.range(0); ++i) {
    const SourceId id = mixer.AddSource();
    mixer.Edit(id, [&](AudioSourceState& s) {
      s.SetClip(loop);
      s.SetLoop(true);
      // Pitch runs from 0.8 to 1.25 and repeats every ten sources, so source 10 is back at 0.8.
      s.SetPitch(0.8f + 0.05f * static_cast<float>(i % 10));  // every source resamples
      s.SetVolume(0.5f);
      s.Play();
      for (int k = 0; k < state.range(1); ++k) s.PlayOneShot(shot, 0.5f);
    });
  }
  // Two floats for each of the 512 frames that Mix is asked to write.
  std::vector<float> out(2 * 512);
  for (auto _ : state) {
    mixer.Mix(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
  // An item is one output frame, whatever the number of sources, so the rates of different cases
  // compare directly.
  state.SetItemsProcessed(state.iterations() * 512);
}
// {32, 2} means 32 loops plus 64 one-shots; {2, 1} means two of each.
BENCHMARK(BM_Mix512)->Args({32, 0})->Args({32, 2})->Args({2, 1});

void BM_AdvanceHeadless(benchmark::State& state) {
  Mixer mixer;
  const ClipPtr loop = Tone(22050, 44100);
  for (int i = 0; i < 32; ++i) {
    const SourceId id = mixer.AddSource();
    mixer.Edit(id, [&](AudioSourceState& s) {
      s.SetClip(loop);
      s.SetLoop(true);
      s.Play();
    });
  }
  for (auto _ : state) mixer.Advance(1.0 / 60);
}
BENCHMARK(BM_AdvanceHeadless);

}  // namespace
}  // namespace engine::audio
