#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine::audio::testing {

/// Every frame the same value: levels are easy to read off a mixed buffer.
inline ClipPtr ConstantClip(float value, std::size_t frames, int rate = 48000,
                            std::string name = "constant") {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = rate;
  clip->channels = 1;
  clip->samples.assign(frames, value);
  return clip;
}

/// Frame i holds i * step: the value heard tells the position it was read from.
inline ClipPtr RampClip(std::size_t frames, int rate = 48000, float step = 0.001f,
                        std::string name = "ramp") {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = rate;
  clip->channels = 1;
  clip->samples.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) clip->samples[i] = static_cast<float>(i) * step;
  return clip;
}

}  // namespace engine::audio::testing
