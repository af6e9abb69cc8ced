#pragma once
// A sound as the game holds it: a loaded resource ("Audio/ui-click") wrapping PCM that is decoded
// when first needed (or ahead of that in the background), not when the resource loads.

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/engine/asset.h"

namespace engine {

namespace audio {
class PendingClip;
}

class AudioClip : public Asset {
 public:
  /// The decoded sound; shared with the mixer thread while it plays. The first call decodes a
  /// clip loaded from a file (or waits for the background decode under way). A file that does
  /// not decode gives a tenth of a second of silence and one error line.
  audio::ClipPtr pcm() const;

  /// Length in seconds.
  float length() const;
  /// Sample rate in frames per second.
  int frequency() const;
  int channels() const;
  /// Length in frames.
  int samples() const;

  /// Loads resource `path` (no extension, .ogg or .wav) from `assetsDir` and decodes it. On
  /// failure returns nothing and says why in `error`.
  static std::shared_ptr<AudioClip> Load(const std::string& assetsDir, const std::string& path,
                                         std::string* error);
  /// Wraps an already decoded sound (tests, generated sounds).
  static std::shared_ptr<AudioClip> FromPcm(audio::ClipPtr pcm, std::string path = {});
  /// A clip whose file was read into `pending`, decoded on first use. `file` names it in the
  /// error line of a file that does not decode.
  static std::shared_ptr<AudioClip> FromPending(std::shared_ptr<audio::PendingClip> pending,
                                                std::string path, std::string file);

 private:
  mutable audio::ClipPtr pcm_;
  mutable std::shared_ptr<audio::PendingClip> pending_;
  std::string file_;
};

}  // namespace engine
