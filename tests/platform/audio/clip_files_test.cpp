// The shipped clips under assets/Audio and the file-level loaders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/clip_loader.h"
#include "platform/audio/ogg_decoder.h"

namespace engine::audio {
namespace {

using ::testing::HasSubstr;

const std::filesystem::path kAssets = VH_ASSETS_DIR;

// Reads the raw bytes with no whitespace skipped. A file that cannot be opened gives an empty
// vector, not an error.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the largest absolute sample, or 0 for a clip without samples, so an empty or silent clip
// fails the loudness checks.
float Peak(const AudioClip& clip) {
  float peak = 0;
  for (float s : clip.samples) peak = std::max(peak, std::abs(s));
  return peak;
}

// The limits in seconds are a loose range for each effect, unlike the loops below, whose frame
// counts must match exactly.
struct ShippedClip {
  const char* path;  // as the game names it: under assets/, without extension
  double minSeconds;
  double maxSeconds;
};

// Every clip the sound manager and the vehicle are given.
constexpr ShippedClip kEffects[] = {
    {"Audio/ui-click", 0.03, 0.3},       {"Audio/ui-confirm", 0.1, 0.5},
    {"Audio/ui-cancel", 0.1, 0.5},       {"Audio/ui-back", 0.05, 0.5},
    {"Audio/jingle-complete", 1.0, 3.0}, {"Audio/jingle-fail", 1.0, 3.0},
    {"Audio/loading", 0.5, 2.0},         {"Audio/horn", 0.2, 1.5},
    {"Audio/repair", 0.3, 2.0},          {"Audio/dipper-flash", 0.05, 0.5},
    {"Audio/seatbelt-on", 0.1, 0.6},     {"Audio/seatbelt-off", 0.1, 0.6},
    {"Audio/collect-reward", 0.3, 1.5},
};

TEST(ShippedClips, EveryEffectLoadsAsAnAudibleMonoClip) {
  for (const ShippedClip& c : kEffects) {
    SCOPED_TRACE(c.path);
    // The listed paths have no extension, so the lookup finds the real file. An empty result means
    // there is none.
    const std::filesystem::path file = FindClipFile(kAssets, c.path);
    ASSERT_FALSE(file.empty());
    const ClipLoadResult r = LoadClipFile(file);
    ASSERT_TRUE(r) << r.error;
    // The loader names a clip after its file, without folder or extension: Audio/horn becomes
    // horn.
    EXPECT_EQ(r.clip->name, std::filesystem::path(c.path).filename().string());
    EXPECT_EQ(r.clip->sampleRate, 22050);
    EXPECT_EQ(r.clip->channels, 1);
    EXPECT_GE(r.clip->Length(), c.minSeconds);
    EXPECT_LE(r.clip->Length(), c.maxSeconds);
    EXPECT_GT(Peak(*r.clip), 0.2f);
  }
}

// An exact frame count is needed here because a loop repeats, so an error in its length adds up
// with every pass.
struct ShippedLoop {
  const char* path;
  std::size_t frames;  // whole bars (music) or whole cycles (engines) at 22050 Hz
};

// Divide by 22050 to get seconds: 44100 frames are 2 s for each engine loop, and 211680 frames are
// 9.6 s for the menu music.
constexpr ShippedLoop kLoops[] = {
    {"Audio/music-menu", 211680},          {"Audio/music-driving", 310464},
    {"Audio/music-radio", 254016},         {"Audio/engine-normal-low", 44100},
    {"Audio/engine-normal-medium", 44100}, {"Audio/engine-normal-high", 44100},
    {"Audio/engine-normal-idle", 44100},   {"Audio/engine-sports-low", 44100},
    {"Audio/engine-sports-medium", 44100}, {"Audio/engine-sports-high", 44100},
    {"Audio/engine-sports-idle", 44100},
};

TEST(ShippedClips, EveryLoopDecodesFromOggToItsExactLengthAndClosesWithoutAJump) {
  for (const ShippedLoop& c : kLoops) {
    SCOPED_TRACE(c.path);
    const std::filesystem::path file = FindClipFile(kAssets, c.path);
    // This also stops the test when the file is missing, since an empty path has no extension.
    // DecodeOgg is then called directly, without the choice of format that LoadClipFile makes.
    ASSERT_EQ(file.extension(), ".ogg");
    const ClipLoadResult r = DecodeOgg(ReadBytes(file), "loop");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->sampleRate, 22050);
    EXPECT_EQ(r.clip->channels, 1);
    // A loop a few frames off its bar length drifts against the beat and clicks at the wrap.
    EXPECT_EQ(r.clip->FrameCount(), c.frames);
    EXPECT_GT(Peak(*r.clip), 0.2f);
    // When a loop wraps, the first sample follows the last one directly, so a large step between
    // the two is heard as a click.
    const auto& s = r.clip->samples;
    EXPECT_LT(std::abs(s.back() - s.front()), 0.1f) << "the wrap from the end to the start jumps";
  }
}

TEST(ClipLoader, ReportsWhatIsWrongInsteadOfThrowing) {
  // These bytes start like an MP3 tag and match neither known format. The name passed along with
  // them is only a label for messages.
  const std::vector<std::uint8_t> notSound = {'I', 'D', '3', 4, 0, 0, 0, 0};
  EXPECT_THAT(DecodeClip(notSound, "mp3").error, HasSubstr("neither WAV nor Ogg"));

  // The path is built by hand because FindClipFile would return an empty one. The error must name
  // the file that could not be loaded.
  const ClipLoadResult missing = LoadClipFile(kAssets / "Audio/no-such-sound.wav");
  EXPECT_FALSE(missing);
  EXPECT_THAT(missing.error, HasSubstr("no-such-sound.wav"));
  EXPECT_TRUE(FindClipFile(kAssets, "Audio/no-such-sound").empty());

  // OggS is the mark that opens an Ogg page, so DecodeClip picks the Ogg decoder. That decoder
  // then fails on the filler bytes, and its error carries the clip name.
  std::vector<std::uint8_t> junk = {'O', 'g', 'g', 'S'};
  junk.resize(400, 0x5A);
  const ClipLoadResult garbage = DecodeClip(junk, "junk");
  EXPECT_FALSE(garbage);
  EXPECT_THAT(garbage.error, HasSubstr("Ogg 'junk'"));
}

TEST(OggDecoder, RejectsAStreamCutShortOfItsHeaders) {
  std::vector<std::uint8_t> bytes = ReadBytes(kAssets / "Audio/engine-normal-idle.ogg");
  // The longest cut is 2000 bytes, so this makes every cut a real truncation and keeps begin() +
  // cut inside the vector.
  ASSERT_GT(bytes.size(), 4000u);
  // The cuts run from no data at all, through 27 bytes, the fixed part of an Ogg page header, to
  // longer pieces. Each must give a failed result, never a short clip.
  for (std::size_t cut : {0u, 27u, 200u, 2000u}) {
    const std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + cut);
    EXPECT_FALSE(DecodeOgg(head, "cut")) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace engine::audio
