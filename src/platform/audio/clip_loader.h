#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/audio/audio_clip.h"

namespace engine::audio {

/// Decodes WAV or Ogg Vorbis bytes, telling them apart by their first four bytes.
ClipLoadResult DecodeClip(std::span<const std::uint8_t> bytes, std::string name);

/// A tenth of a second of silence named after the last part of `path`: what a sound file that
/// cannot be read or decoded plays as (long enough that looping and seeking behave as for any
/// clip).
ClipPtr SilentClip(const std::string& path);

/// Reads and decodes one sound file; the clip is named after the file's stem.
ClipLoadResult LoadClipFile(const std::filesystem::path& path);

/// Finds the file of a clip given by path without extension ("Audio/ui-click") under `root`,
/// trying .ogg, then .wav. Returns an empty path when neither exists.
std::filesystem::path FindClipFile(const std::filesystem::path& root, const std::string& path);

}  // namespace engine::audio
