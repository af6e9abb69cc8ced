/*
 * Parses a RIFF/WAVE image in memory and converts its samples to interleaved floats, with integer
 * full scale mapped to -1 to 1. DecodeWav checks the outer header, then walks the chunks once:
 * ParseFormat validates the fmt chunk, the data chunk is only remembered as a view into the input,
 * and other chunks are skipped. Sample conversion starts after the whole walk has succeeded.
 * DecodeSample relies on the checks made in ParseFormat and does not repeat them.
 */
#include "platform/audio/wav_decoder.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace engine::audio {
namespace {

constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatFloat = 0x0003;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// More channels than this is not a sound file we would ever ship; it is a corrupt header.
constexpr std::uint16_t kMaxChannels = 16;
constexpr std::uint32_t kMaxSampleRate = 768000;

std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t ReadU32(const std::uint8_t* p) {
  // The casts come before the shifts because a byte of 0x80 or more shifted left by 24 would not
  // fit a signed int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool IsTag(const std::uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

struct Format {
  std::uint16_t code = 0;  // kFormatPcm or kFormatFloat once the extensible header is resolved
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
};

// Returns an error message, or nothing when the chunk describes a format we decode.
std::optional<std::string> ParseFormat(std::span<const std::uint8_t> chunk, Format& f) {
  if (chunk.size() < 16) return "fmt chunk is " + std::to_string(chunk.size()) + " bytes, need 16";
  f.code = ReadU16(&chunk[0]);
  f.channels = ReadU16(&chunk[2]);
  f.sampleRate = ReadU32(&chunk[4]);
  f.blockAlign = ReadU16(&chunk[12]);
  f.bits = ReadU16(&chunk[14]);
  if (f.code == kFormatExtensible) {
    // cbSize, valid bits, channel mask, then a GUID whose first two bytes are the real format.
    if (chunk.size() < 40) return "extensible fmt chunk is too short";
    const std::uint16_t extra = ReadU16(&chunk[16]);
    if (extra < 22) return "extensible fmt chunk has too small an extension";
    f.code = ReadU16(&chunk[24]);
  }
  if (f.code != kFormatPcm && f.code != kFormatFloat) {
    return "unsupported sample format " + std::to_string(f.code);
  }
  if (f.channels == 0 || f.channels > kMaxChannels) {
    return "bad channel count " + std::to_string(f.channels);
  }
  if (f.sampleRate == 0 || f.sampleRate > kMaxSampleRate) {
    return "bad sample rate " + std::to_string(f.sampleRate);
  }
  const bool pcmBits = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
  const bool floatBits = f.bits == 32 || f.bits == 64;
  if ((f.code == kFormatPcm && !pcmBits) || (f.code == kFormatFloat && !floatBits)) {
    return "unsupported bit depth " + std::to_string(f.bits);
  }
  // Stereo at 24 bits must give 2 * 3 = 6. As channels and bits are nonzero by now, a format that
  // passes has a nonzero block align, and DecodeWav can divide by it.
  if (f.blockAlign != f.channels * (f.bits / 8)) {
    return "block align " + std::to_string(f.blockAlign) + " does not match " +
           std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits";
  }
  return std::nullopt;
}

float DecodeSample(const std::uint8_t* p, const Format& f) {
  if (f.code == kFormatFloat) {
    double v = 0;
    if (f.bits == 32) {
      float x;
      std::memcpy(&x, p, 4);  // WAV is little-endian, and so is every machine we build for
      v = x;
    } else {
      std::memcpy(&v, p, 8);
    }
    // One NaN in a clip would otherwise poison every buffer it is mixed into.
    return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
  }
  switch (f.bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128, so 0 gives -1, 128 gives 0 and 255
      // gives about 0.992.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(ReadU16(p)) / 32768.0f;
    case 24: {
      std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
      // Extends the sign from 24 to 32 bits: 0x800000 is 8388608, less 16777216 gives -8388608,
      // which scales to -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v) / 8388608.0f;
    }
    default:
      // Divides as double, since a float cannot hold every 32-bit integer; the rounding happens
      // once, in the final cast.
      return static_cast<float>(static_cast<std::int32_t>(ReadU32(p)) / 2147483648.0);
  }
}

}  // namespace

ClipLoadResult DecodeWav(std::span<const std::uint8_t> bytes, std::string name) {
  auto fail = [&name](const std::string& what) {
    return ClipLoadResult::Fail("WAV '" + name + "': " + what);
  };
  if (bytes.size() < 12) return fail("file is too short for a RIFF header");
  if (!IsTag(&bytes[0], "RIFF") || !IsTag(&bytes[8], "WAVE")) return fail("not a RIFF/WAVE file");
  const std::uint32_t riffSize = ReadU32(&bytes[4]);
  // The RIFF size leaves out the first 8 bytes but counts the WAVE tag, hence the minimum of 4; a
  // plain 44-byte file says 36. Bytes past that size are ignored.
  if (riffSize < 4 || riffSize > bytes.size() - 8) {
    return fail("RIFF size " + std::to_string(riffSize) + " does not fit the " +
                std::to_string(bytes.size()) + "-byte file");
  }
  const std::size_t end = 8 + static_cast<std::size_t>(riffSize);

  std::optional<Format> format;
  std::span<const std::uint8_t> data;
  bool haveData = false;
  std::size_t at = 12;
  // The pad step can carry the position one past the end, so the test is less-than; inside the
  // loop the end minus the position therefore cannot wrap.
  while (at < end) {
    if (end - at < 8) return fail("truncated chunk header at byte " + std::to_string(at));
    const std::uint8_t* header = &bytes[at];
    const std::size_t size = ReadU32(header + 4);
    at += 8;
    if (size > end - at) {
      return fail("chunk '" + std::string(reinterpret_cast<const char*>(header), 4) + "' of " +
                  std::to_string(size) + " bytes runs past the end of the file");
    }
    const auto body = bytes.subspan(at, size);
    if (IsTag(header, "fmt ")) {
      if (format) return fail("second fmt chunk");
      Format f;
      if (auto error = ParseFormat(body, f)) return fail(*error);
      format = f;
    } else if (IsTag(header, "data")) {
      if (!format) return fail("data chunk before the fmt chunk");
      if (haveData) return fail("second data chunk");
      data = body;
      haveData = true;
    }
    // Chunks are padded to an even length; the pad byte may be missing after the last one.
    at += size + (size & 1);
  }
  if (!format) return fail("no fmt chunk");
  if (!haveData) return fail("no data chunk");
  if (data.size() % format->blockAlign != 0) {
    return fail("data chunk of " + std::to_string(data.size()) + " bytes ends inside a frame of " +
                std::to_string(format->blockAlign) + " bytes");
  }
  if (data.empty()) return fail("no sample frames");

  auto clip = std::make_shared<AudioClip>();
  // The fail helper holds a reference to this string, so the move must stay below the last error
  // return.
  clip->name = std::move(name);
  clip->sampleRate = static_cast<int>(format->sampleRate);
  clip->channels = format->channels;
  const std::size_t width = format->bits / 8;
  // The division is exact: the data holds whole frames, and a frame is a multiple of the sample
  // width. 12 bytes of 16-bit stereo make 6 samples, or 3 frames.
  clip->samples.resize(data.size() / width);
  for (std::size_t i = 0; i < clip->samples.size(); ++i) {
    clip->samples[i] = DecodeSample(&data[i * width], *format);
  }
  return {std::move(clip), {}};
}

}  // namespace engine::audio
