#pragma once

#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace engine::audio {

/// One sound sounding on a source: its main clip, a one-shot, or the short fading tail left
/// behind when a sound is stopped or paused (the tail is what keeps stops free of clicks).
struct Voice {
  enum class Kind : std::uint8_t { kMain, kOneShot, kTail };

  ClipPtr clip;
  double position = 0;    ///< in frames of the clip; fractional while resampling
  float volumeScale = 1;  ///< one-shot volume scale; 1 for the main clip
  float fade = 0;         ///< click guard envelope, 0 (silent) to 1 (full)
  Kind kind = Kind::kMain;
  bool finished = false;  ///< done sounding; the main thread frees it (never the mixer thread)
};

}  // namespace engine::audio
