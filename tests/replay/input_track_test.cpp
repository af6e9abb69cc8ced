// Input track files: what is written reads back the same, and every kind of damage is refused
// with its own reason and leaves the caller's track alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>

#include "replay/input_track.h"

namespace {

game::InputTrack SampleTrack() {
  game::InputTrack t;
  t.level = 7;
  t.mode = 1;
  t.vehicle = 3;
  t.seed = 0x0123456789abcdefULL;
  t.gameVersion = "1.0.0";
  for (int i = 0; i < 50; ++i) {
    float f = static_cast<float>(i) / 50.0f;
    t.steps.push_back({f, i % 2 ? 1.0f : 0.0f, 0, -f, f, 0, -0.5f * f, 0, i % 3 ? 0.01f : 0.2f});
  }
  t.events = {{0, game::DrivingAction::Gear, -1},
              {10, game::DrivingAction::Cruise, 37.5f},
              {10, game::DrivingAction::Sports, 1},
              {50, game::DrivingAction::Horn, 0}};
  return t;
}

TEST(InputTrack, ReadsBackWhatWasWritten) {
  game::InputTrack t = SampleTrack();
  game::InputTrack back;
  std::string error;
  ASSERT_TRUE(game::DecodeTrack(game::EncodeTrack(t), back, error)) << error;
  EXPECT_EQ(back, t);
}

TEST(InputTrack, FileRoundTripAndMissingFile) {
  const std::string path = testing::TempDir() + "/attempt.trk";
  game::InputTrack t = SampleTrack();
  ASSERT_EQ(game::WriteTrackFile(path, t), "");
  game::InputTrack back;
  std::string error;
  ASSERT_TRUE(game::ReadTrackFile(path, back, error)) << error;
  EXPECT_EQ(back, t);
  EXPECT_FALSE(game::ReadTrackFile(path + ".none", back, error));
  EXPECT_NE(error.find("attempt.trk.none"), std::string::npos) << error;
}

// Rewrites the checksum after a change, so the decoder's own checks (not the checksum) must
// catch what the change broke.
std::string Resealed(std::string bytes) {
  game::InputTrack t;
  std::string body = bytes.substr(0, bytes.size() - 4);
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : body) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>(crc >> (8 * i)));
  return body;
}

// Overwrites n bytes at an offset; the size check also keeps GCC's -O2 bounds analysis from
// reading the lambdas' writes below as overflows.
std::string Overwritten(std::string b, std::size_t at, const void* bytes, std::size_t n) {
  if (at + n > b.size()) {
    ADD_FAILURE() << "damage at " << at << " lies past the " << b.size() << "-byte track";
    return b;
  }
  b.replace(at, n, static_cast<const char*>(bytes), n);
  return b;
}

struct Damage {
  const char* name;
  std::function<std::string(std::string)> apply;
  const char* reason;
};

TEST(InputTrack, RefusesForeignAndDamagedFiles) {
  const std::string good = game::EncodeTrack(SampleTrack());
  // Offsets: magic 8, version 2, flags 2, level/mode/vehicle 12, seed 8, version text 1 + 5,
  // step and action counts 4 + 4, then the steps.
  constexpr std::size_t kStepCount = 8 + 2 + 2 + 12 + 8 + 1 + 5;
  constexpr std::size_t kFirstStep = kStepCount + 8;
  const Damage cases[] = {
      {"empty", [](std::string) { return std::string(); }, "not an input track"},
      {"foreign", [](std::string) { return std::string("PK\x03\x04 a zip, not a track"); },
       "not an input track"},
      {"newer version",
       [](std::string b) {
         b[8] = 2;
         return Resealed(b);
       },
       "format version 2"},
      {"header cut", [](std::string b) { return b.substr(0, 20); }, "cut short in its header"},
      {"steps cut", [](std::string b) { return b.substr(0, b.size() / 2); }, "cut short"},
      {"bytes past the end", [](std::string b) { return Resealed(b + "xxxx"); }, "past its end"},
      {"bit flipped",
       [&](std::string b) {
         const char flipped = static_cast<char>(b.at(kFirstStep + 3) ^ 0x10);
         return Overwritten(b, kFirstStep + 3, &flipped, 1);
       },
       "checksum"},
      {"absurd step count",
       [&](std::string b) {
         const std::uint32_t absurd = 0xffffffffu;
         return Resealed(Overwritten(b, kStepCount, &absurd, 4));
       },
       "more than a run can have"},
      {"not a number",
       [&](std::string b) {
         const float nan = std::numeric_limits<float>::quiet_NaN();
         return Resealed(Overwritten(b, kFirstStep, &nan, 4));
       },
       "not a number"},
      {"unknown action",
       [&](std::string b) {
         b[b.size() - 4 - 9 + 4] = 99;  // the last action's kind
         return Resealed(b);
       },
       "out of place"},
  };
  for (const Damage& d : cases) {
    game::InputTrack out = SampleTrack();
    out.level = 42;
    std::string error;
    EXPECT_FALSE(game::DecodeTrack(d.apply(good), out, error)) << d.name;
    EXPECT_NE(error.find(d.reason), std::string::npos) << d.name << ": " << error;
    EXPECT_EQ(out.level, 42) << d.name << ": the caller's track was touched";
  }
}

}  // namespace
