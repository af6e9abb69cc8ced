#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/audio_clip.h"

namespace engine::audio {

/// Decodes an Ogg Vorbis stream held in memory through libvorbisfile.
ClipLoadResult DecodeOgg(std::span<const std::uint8_t> bytes, std::string name);

}  // namespace engine::audio
