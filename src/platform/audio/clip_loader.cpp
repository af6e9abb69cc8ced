/*
 * Turns sound files into clips: FindClipFile resolves a path without extension, LoadClipFile reads
 * the file, and DecodeClip picks the decoder by content, so a WAV file named .ogg still goes to
 * the WAV decoder.
 */
#include "platform/audio/clip_loader.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/audio/ogg_decoder.h"
#include "platform/audio/wav_decoder.h"
#include "platform/engine/file_read.h"

namespace engine::audio {

ClipLoadResult DecodeClip(std::span<const std::uint8_t> bytes, std::string name) {
  // The size test comes first so that memcmp does not read past a shorter input, which ends in the
  // failure below.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    return DecodeWav(bytes, std::move(name));
  }
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    return DecodeOgg(bytes, std::move(name));
  }
  return ClipLoadResult::Fail("clip '" + name + "': neither WAV nor Ogg Vorbis");
}

ClipPtr SilentClip(const std::string& path) {
  auto clip = std::make_shared<AudioClip>();
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path becomes
  // the name.
  clip->name = path.substr(path.find_last_of('/') + 1);
  clip->sampleRate = 22050;
  clip->channels = 1;
  clip->samples.assign(2205, 0.0f);
  return clip;
}

ClipLoadResult LoadClipFile(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  if (FileReadResult read = ReadRegularFile(path.string(), bytes); !read)
    return ClipLoadResult::Fail("sound file " + read.error);
  return DecodeClip(bytes, path.stem().string());
}

std::filesystem::path FindClipFile(const std::filesystem::path& root, const std::string& path) {
  for (const char* ext : {".ogg", ".wav"}) {
    // Appending to the string keeps dots in the name: "a.b" becomes "a.b.ogg", where
    // replace_extension would give "a.ogg".
    std::filesystem::path candidate = root / (path + ext);
    std::error_code ec;
    // With the error_code overload a candidate that cannot be examined counts as absent instead of
    // throwing.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

}  // namespace engine::audio
