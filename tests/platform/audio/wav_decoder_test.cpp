/*
 * Builds WAV files byte by byte in memory, hands them to DecodeWav and checks the floats or the
 * error that come back. The builders work from the inside out: FmtBody and the sample bytes from
 * Raw or Pcm24 go into Chunk, which adds tag and size, and Riff joins the chunks under the file
 * header. Wav is the shortcut for a file with just a fmt and a data chunk. Many malformed cases
 * take a good file from these builders and damage a single spot, so the expected error belongs to
 * that one fault.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/wav_decoder.h"

namespace engine::audio {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;

// Writes the low byte first, as RIFF files require, and drops anything above 16 bits: 0x1234
// becomes 34 12.
void PutU16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void PutU32(Bytes& b, std::uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}
// Reads exactly four characters and writes no terminator, so short tags need padding, as in "fmt "
// with its space.
void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The tests fill this by position, as in {1, 2, 22050, 16}, so reordering the fields would
// silently change the cases.
struct Fmt {
  std::uint16_t code = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  int blockAlign = -1;  // -1: the right value
  bool extensible = false;
};

Bytes FmtBody(const Fmt& f) {
  Bytes b;
  // bits / 8 is an integer division: 12 bits would count as one byte. The 12-bit case therefore
  // passes its block align explicitly.
  const std::uint16_t align =
      f.blockAlign >= 0 ? static_cast<std::uint16_t>(f.blockAlign) : f.channels * (f.bits / 8);
  PutU16(b, f.extensible ? 0xFFFE : f.code);
  PutU16(b, f.channels);
  PutU32(b, f.rate);
  PutU32(b, f.rate * align);
  PutU16(b, align);
  PutU16(b, f.bits);
  // Adds 24 bytes to the basic 16. The 22 written first counts what follows that size field: 2 for
  // the valid bits, 4 for the channel mask and 16 for the GUID.
  if (f.extensible) {
    PutU16(b, 22);
    PutU16(b, f.bits);
    PutU32(b, 0);
    PutU16(b, f.code);  // the sub-format GUID starts with the format code
    const std::uint8_t guidRest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), guidRest, guidRest + 14);
  }
  return b;
}

Bytes Chunk(const char* tag, const Bytes& body) {
  Bytes b;
  PutTag(b, tag);
  PutU32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  // Chunks start at even offsets. The pad byte is not included in the size written above, so a
  // reader has to skip it on its own.
  if (body.size() % 2 == 1) b.push_back(0);
  return b;
}

Bytes Riff(const std::vector<Bytes>& chunks) {
  Bytes inner;
  PutTag(inner, "WAVE");
  for (const Bytes& c : chunks) inner.insert(inner.end(), c.begin(), c.end());
  Bytes b;
  PutTag(b, "RIFF");
  // Counts everything after this field, starting with "WAVE", so it is the file length minus 8.
  PutU32(b, static_cast<std::uint32_t>(inner.size()));
  b.insert(b.end(), inner.begin(), inner.end());
  return b;
}

Bytes Wav(const Fmt& f, const Bytes& data) {
  return Riff({Chunk("fmt ", FmtBody(f)), Chunk("data", data)});
}

// Copies the values as they lie in memory, which matches the file's low-byte-first order on a
// little-endian host.
template <class T>
Bytes Raw(std::initializer_list<T> values) {
  Bytes b(values.size() * sizeof(T));
  std::memcpy(b.data(), std::data(values), b.size());
  return b;
}

// Keeps the low three bytes of each value, low byte first. -0x800000 becomes 00 00 80, and the
// decoder has to restore the sign from the top bit.
Bytes Pcm24(std::initializer_list<std::int32_t> values) {
  Bytes b;
  for (std::int32_t v : values) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
    b.push_back((v >> 16) & 0xFF);
  }
  return b;
}

struct DecodeCase {
  const char* name;
  Fmt fmt;
  Bytes data;
  std::vector<float> expected;
};

TEST(WavDecoder, DecodesEverySampleFormatToFloat) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Integer samples are divided by half their range, so the lowest value gives exactly -1 and the
  // highest stays just under 1. 8-bit samples are unsigned with 128 as zero: 0xC0 is (192 - 128) /
  // 128 = 0.5.
  const DecodeCase cases[] = {
      {"pcm8", {1, 1, 8000, 8}, {0x80, 0xC0, 0x40, 0x00, 0xFF}, {0, 0.5f, -0.5f, -1, 127 / 128.0f}},
      {"pcm16",
       {1, 1, 8000, 16},
       Raw<std::int16_t>({0, 16384, -16384, -32768, 32767}),
       {0, 0.5f, -0.5f, -1, 32767 / 32768.0f}},
      {"pcm24", {1, 1, 8000, 24}, Pcm24({0, 0x400000, -0x400000, -0x800000}), {0, 0.5f, -0.5f, -1}},
      {"pcm32",
       {1, 1, 8000, 32},
       Raw<std::int32_t>({0, 1 << 30, -(1 << 30), std::numeric_limits<std::int32_t>::min()}),
       {0, 0.5f, -0.5f, -1}},
      // A NaN would poison every buffer it is mixed into; it decodes as silence.
      {"float32", {3, 1, 8000, 32}, Raw<float>({0.25f, -0.75f, nan}), {0.25f, -0.75f, 0}},
      {"float64", {3, 1, 8000, 64}, Raw<double>({0.5, -0.125}), {0.5f, -0.125f}},
      {"extensible pcm16",
       {1, 1, 8000, 16, -1, true},
       Raw<std::int16_t>({16384, -32768}),
       {0.5f, -1}},
      {"extensible float32", {3, 1, 8000, 32, -1, true}, Raw<float>({0.125f}), {0.125f}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ClipLoadResult r = DecodeWav(Wav(c.fmt, c.data), "tone");
    // Fatal, because the lines below dereference r.clip, which is null after a failed load.
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->name, "tone");
    EXPECT_EQ(r.clip->sampleRate, 8000);
    EXPECT_EQ(r.clip->channels, 1);
    ASSERT_EQ(r.clip->samples.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_NEAR(r.clip->samples[i], c.expected[i], 1e-6) << "sample " << i;
    }
  }
}

TEST(WavDecoder, KeepsStereoInterleavedAndSkipsUnknownChunks) {
  // An odd-sized LIST chunk (with its pad byte) between fmt and data, as some editors write.
  const Fmt fmt{1, 2, 22050, 16};
  // LIST has three bytes plus a pad byte. A decoder that trusted the size alone would look for the
  // data header one byte too early. The four 16-bit samples make two stereo frames.
  const Bytes bytes =
      Riff({Chunk("fmt ", FmtBody(fmt)), Chunk("LIST", {'a', 'b', 'c'}),
            Chunk("data", Raw<std::int16_t>({16384, -16384, 0, 32767})), Chunk("junk", {1, 2})});
  const ClipLoadResult r = DecodeWav(bytes, "stereo");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->channels, 2);
  EXPECT_EQ(r.clip->FrameCount(), 2u);
  EXPECT_DOUBLE_EQ(r.clip->Length(), 2.0 / 22050);
  EXPECT_THAT(r.clip->samples, ::testing::ElementsAre(0.5f, -0.5f, 0.0f, 32767 / 32768.0f));
}

struct BadCase {
  const char* name;
  std::function<Bytes()> make;
  const char* error;
};

TEST(WavDecoder, RejectsMalformedFilesWithAReason) {
  const Bytes pcm = Raw<std::int16_t>({1, 2, 3, 4});
  const BadCase cases[] = {
      {"too short", [] { return Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}; }, "too short"},
      {"big-endian RIFX",
       [&] {
         Bytes b = Wav({}, pcm);
         b[3] = 'X';
         return b;
       },
       "not a RIFF/WAVE"},
      {"RIFF size beyond the file",
       [&] {
         Bytes b = Wav({}, pcm);
         // Byte 4 is the low byte of the RIFF size. The file has 52 bytes and a size of 44; 54
         // claims more than is there.
         b[4] += 10;
         return b;
       },
       "RIFF size"},
      {"no fmt chunk", [&] { return Riff({Chunk("data", pcm)}); }, "data chunk before the fmt"},
      {"no data chunk", [] { return Riff({Chunk("fmt ", FmtBody({}))}); }, "no data chunk"},
      {"data longer than the file",
       [&] {
         Bytes b = Wav({}, pcm);
         // The data chunk comes last and its body has an even length, so its four-byte size field
         // ends right where the samples begin: 52 - 8 - 4 = 40.
         const std::size_t sizeAt = b.size() - pcm.size() - 4;
         b[sizeAt] = 100;
         return b;
       },
       "runs past the end"},
      {"chunk size that wraps around",
       [&] {
         Bytes b = Wav({}, pcm);
         const std::size_t sizeAt = b.size() - pcm.size() - 4;
         // A size of 0xFFFFFFFF added to an offset in 32 bits would wrap to a small number and
         // slip through a simple end check.
         b[sizeAt] = b[sizeAt + 1] = b[sizeAt + 2] = b[sizeAt + 3] = 0xFF;
         return b;
       },
       "runs past the end"},
      {"truncated chunk header",
       [&] {
         return Riff({Chunk("fmt ", FmtBody({})), Chunk("data", pcm), Bytes{'x', 'y'}});
       },
       "truncated chunk header"},
      {"fmt chunk too small",
       [&] {
         Bytes fmt = FmtBody({});
         // Chunk writes the size after the cut, so the chunk is consistent in itself and only too
         // short for the 16 basic bytes.
         fmt.resize(14);
         return Riff({Chunk("fmt ", fmt), Chunk("data", pcm)});
       },
       "fmt chunk is 14 bytes"},
      {"ADPCM",
       [&] {
         return Wav({2, 1, 8000, 16}, pcm);
       },
       "unsupported sample format 2"},
      {"12-bit PCM",
       [&] {
         return Wav({1, 1, 8000, 12, 2}, pcm);
       },
       "unsupported bit depth 12"},
      {"16-bit float",
       [&] {
         return Wav({3, 1, 8000, 16}, pcm);
       },
       "unsupported bit depth 16"},
      {"no channels",
       [&] {
         return Wav({1, 0, 8000, 16}, pcm);
       },
       "bad channel count 0"},
      {"no sample rate",
       [&] {
         return Wav({1, 1, 0, 16}, pcm);
       },
       "bad sample rate 0"},
      {"wrong block align",
       [&] {
         return Wav({1, 2, 8000, 16, 2}, pcm);
       },
       "block align 2"},
      {"partial frame",
       [] {
         // Three 16-bit samples are 6 bytes, while a stereo frame takes 4, so the data stops
         // halfway through the second frame.
         return Wav({1, 2, 8000, 16}, Raw<std::int16_t>({1, 2, 3}));
       },
       "ends inside a frame"},
      {"no frames", [] { return Wav({}, {}); }, "no sample frames"},
      {"second fmt chunk",
       [&] {
         return Riff({Chunk("fmt ", FmtBody({})), Chunk("fmt ", FmtBody({})), Chunk("data", pcm)});
       },
       "second fmt chunk"},
      {"short extensible header",
       [&] {
         Bytes fmt = FmtBody({1, 1, 8000, 16, -1, true});
         // Cuts the 40-byte body inside the sub-format GUID, after the format code has been
         // written.
         fmt.resize(30);
         return Riff({Chunk("fmt ", fmt), Chunk("data", pcm)});
       },
       "extensible fmt chunk is too short"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ClipLoadResult r = DecodeWav(c.make(), "bad");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.clip, nullptr);
    // The message must carry the clip name given to DecodeWav as well as the reason.
    EXPECT_THAT(r.error, HasSubstr("WAV 'bad'"));
    EXPECT_THAT(r.error, HasSubstr(c.error));
  }
}

TEST(WavDecoder, EveryTruncationOfAGoodFileIsRejected) {
  // Cutting the file anywhere must give an error, never a read past the end (the sanitizer
  // build watches) and never a shorter clip passed off as whole.
  const Bytes good = Wav({1, 2, 8000, 16}, Raw<std::int16_t>({1, 2, 3, 4, 5, 6}));
  // Without this check a decoder that rejected everything would pass the loop below.
  ASSERT_TRUE(DecodeWav(good, "good"));
  // The whole file has 56 bytes, so the cuts run from an empty buffer to one that lacks only the
  // last byte.
  for (std::size_t n = 0; n < good.size(); ++n) {
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(DecodeWav(cut, "cut")) << "cut at " << n;
  }
}

}  // namespace
}  // namespace engine::audio
