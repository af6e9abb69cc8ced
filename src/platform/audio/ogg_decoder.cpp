/*
 * Turns an Ogg Vorbis stream already in memory into a clip of interleaved float samples.
 * libvorbisfile drives the work: it calls Read, Seek and Tell on a MemoryReader, whose cursor is
 * the state those three share. DecodeOgg opens the stream, takes the channel count and rate from
 * it, then pulls blocks until the stream ends. A failure comes back as a failed ClipLoadResult
 * with a message, so no partial clip gets out.
 */
#include "platform/audio/ogg_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine::audio {
namespace {

// libvorbisfile pulls bytes through these callbacks, so the decoder never touches the disk.
struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

std::size_t Read(void* out, std::size_t size, std::size_t count, void* source) {
  auto* r = static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  // Counts whole items only: with 10 bytes left, size 4 and count 5, it copies 2 items and leaves
  // 2 bytes unread. The subtraction cannot wrap, because Read and Seek keep the cursor within the
  // input.
  const std::size_t items = std::min(count, (r->bytes.size() - r->at) / size);
  if (items == 0) return 0;  // also keeps memcpy away from the null data of an empty input
  std::memcpy(out, r->bytes.data() + r->at, items * size);
  r->at += items * size;
  return items;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<MemoryReader*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(r->at);
  if (whence == SEEK_END) base = static_cast<ogg_int64_t>(r->bytes.size());
  const ogg_int64_t target = base + offset;
  // The end itself is a valid position, which vorbisfile needs to find the stream length; a
  // rejected seek leaves the cursor where it was.
  if (target < 0 || target > static_cast<ogg_int64_t>(r->bytes.size())) return -1;
  r->at = static_cast<std::size_t>(target);
  return 0;
}

long Tell(void* source) {
  return static_cast<long>(static_cast<MemoryReader*>(source)->at);
}

std::string OpenError(int code) {
  switch (code) {
    case OV_EREAD:
      return "read error";
    case OV_ENOTVORBIS:
      return "not a Vorbis stream";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EBADHEADER:
      return "bad Vorbis header";
    default:
      return "cannot open stream (code " + std::to_string(code) + ")";
  }
}

}  // namespace

ClipLoadResult DecodeOgg(std::span<const std::uint8_t> bytes, std::string name) {
  auto fail = [&name](const std::string& what) {
    return ClipLoadResult::Fail("Ogg '" + name + "': " + what);
  };
  MemoryReader reader{bytes, 0};
  ov_callbacks callbacks{Read, Seek, nullptr, Tell};
  OggVorbis_File file;
  const int opened = ov_open_callbacks(&reader, &file, nullptr, 0, callbacks);
  if (opened != 0) return fail(OpenError(opened));  // on failure ov_open leaves nothing to clear

  // Declared only after a successful open, so each later return clears the file, and does so while
  // the reader it points to still exists.
  struct Closer {
    OggVorbis_File* f;
    ~Closer() { ov_clear(f); }
  } closer{&file};

  const vorbis_info* info = ov_info(&file, -1);
  if (info == nullptr || info->channels <= 0 || info->rate <= 0) return fail("no stream info");
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->channels = info->channels;
  clip->sampleRate = static_cast<int>(info->rate);
  const ogg_int64_t expected = ov_pcm_total(&file, -1);
  // The total is only a hint (and is read from the file), so it only sizes the first reserve.
  if (expected > 0 && expected < (ogg_int64_t{1} << 26)) {
    clip->samples.reserve(static_cast<std::size_t>(expected) * clip->channels);
  }

  for (;;) {
    float** pcm = nullptr;
    int link = 0;
    const long frames = ov_read_float(&file, &pcm, 4096, &link);
    if (frames == 0) break;
    if (frames == OV_HOLE) continue;  // a gap in the data; vorbisfile resyncs after it
    if (frames < 0) return fail("corrupt stream (code " + std::to_string(frames) + ")");
    const vorbis_info* now = ov_info(&file, link);
    if (now == nullptr || now->channels != clip->channels || now->rate != clip->sampleRate) {
      return fail("chained stream changes channel count or sample rate");
    }
    // vorbisfile hands out one array per channel, while the clip interleaves them: stereo becomes
    // left 0, right 0, left 1, right 1.
    for (long i = 0; i < frames; ++i) {
      for (int c = 0; c < clip->channels; ++c) {
        const float v = pcm[c][i];
        clip->samples.push_back(std::isfinite(v) ? v : 0.0f);
      }
    }
  }
  if (clip->samples.empty()) return fail("no sample frames");
  return {std::move(clip), {}};
}

}  // namespace engine::audio
