#pragma once
// A sound as the game holds it: a loaded resource ("Audio/ui-click") wrapping decoded PCM.

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/engine/asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  /// The decoded sound; shared with the mixer thread while it plays.
  audio::ClipPtr pcm;

  /// Length in seconds.
  float length() const { return pcm ? static_cast<float>(pcm->Length()) : 0.0f; }
  /// Sample rate in frames per second.
  int frequency() const { return pcm ? pcm->sampleRate : 0; }
  int channels() const { return pcm ? pcm->channels : 0; }
  /// Length in frames.
  int samples() const { return pcm ? static_cast<int>(pcm->FrameCount()) : 0; }

  /// Loads resource `path` (no extension, .ogg or .wav) from `assetsDir`. On failure returns
  /// nothing and says why in `error`.
  static std::shared_ptr<AudioClip> Load(const std::string& assetsDir, const std::string& path,
                                         std::string* error);
  /// Wraps an already decoded sound (tests, generated sounds).
  static std::shared_ptr<AudioClip> FromPcm(audio::ClipPtr pcm, std::string path = {});
};

}  // namespace engine
