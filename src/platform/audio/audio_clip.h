#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

/// Decoded sound, kept at its own sample rate; the mixer resamples while it plays.
struct AudioClip {
  std::string name;            ///< file name without folder or extension, e.g. "ui-click"
  int sampleRate = 0;          ///< frames per second
  int channels = 0;            ///< 1 (mono) or more; the mixer plays the first two
  std::vector<float> samples;  ///< interleaved, nominally -1..1

  /// Number of frames (one sample per channel each).
  std::size_t FrameCount() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  /// Length in seconds.
  double Length() const {
    return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0;
  }
};

/// Clips are shared read-only between the game and the mixer thread.
using ClipPtr = std::shared_ptr<const AudioClip>;

/// Outcome of a load: a clip, or no clip and a line saying what went wrong.
struct ClipLoadResult {
  ClipPtr clip;
  std::string error;

  explicit operator bool() const { return clip != nullptr; }

  static ClipLoadResult Fail(std::string message) { return {nullptr, std::move(message)}; }
};

}  // namespace engine::audio
