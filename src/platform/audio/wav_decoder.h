#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/audio_clip.h"

namespace engine::audio {

/// Decodes a RIFF/WAVE file held in memory: integer PCM of 8, 16, 24 or 32 bits and IEEE
/// float of 32 or 64 bits, plain or in the extensible format header. Every length in the file
/// is checked against the bytes actually present; a malformed file yields an error, never a
/// partial clip.
ClipLoadResult DecodeWav(std::span<const std::uint8_t> bytes, std::string name);

}  // namespace engine::audio
