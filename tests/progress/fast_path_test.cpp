// The direct decode of our own streams against the general reader: on every input they must
// give the same record or both refuse it, and the direct way must really take our own streams.

#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures.h"
#include "progress/prefs_codec.h"
#include "samples.h"

namespace game {
namespace {

using testing::Mode;
using testing::TwoModes;

// Records in every shape the writer has: arrays present, absent and empty, null entries.
std::vector<Prefs> Shapes() {
  std::vector<Prefs> shapes{TwoModes(), Prefs{}, testing::DefaultRecord({15, 15})};
  Prefs p = TwoModes();
  p.PlayerObjectBought().reset();
  shapes.push_back(p);
  p = TwoModes();
  p.GameMode() =
      std::vector<std::optional<GameMode>>{std::nullopt, Mode(3, 1), std::nullopt, Mode(0, 0)};
  (*p.GameMode())[1]->LevelUnlocked().reset();
  (*p.GameMode())[3]->LevelStars().reset();
  shapes.push_back(p);
  p = TwoModes();
  p.GameMode().emplace();
  p.PlayerObjectBought().emplace();
  shapes.push_back(p);
  p = TwoModes();
  p.GameMode() = std::vector<std::optional<GameMode>>{GameMode{}, Mode(40, 40, 3)};
  shapes.push_back(p);
  return shapes;
}

// The two ways agree on `bytes`; returns whether the direct way took them.
bool ExpectAgree(std::span<const uint8_t> bytes, Prefs& reused) {
  nrbf::DecodeError error;
  const std::optional<Prefs> general = DecodePrefsGeneral(bytes, error);
  Prefs direct = TwoModes();  // stale contents must not show through
  const bool took = DecodeOwnLayout(bytes, direct);
  if (took) {
    EXPECT_TRUE(general.has_value()) << "only the direct way takes it: " << error.ToString();
    if (general) {
      EXPECT_TRUE(direct == *general);
    }
  }
  const bool decoded = DecodePrefs(bytes, reused, error);
  EXPECT_EQ(decoded, general.has_value());
  if (decoded && general) {
    EXPECT_TRUE(reused == *general);
  }
  return took;
}

TEST(PrefsFastPath, TakesEveryShapeOurWriterEmitsAndAgreesWithTheGeneralReader) {
  Prefs reused;
  for (const Prefs& shape : Shapes()) {
    for (const std::string_view library : {kDefaultLibraryName, std::string_view("X")}) {
      const auto bytes = EncodePrefs(shape, library);
      EXPECT_TRUE(ExpectAgree(bytes, reused));
      EXPECT_TRUE(reused == shape);
    }
  }
}

// Decoding into a record that held something else leaves nothing of it behind.
TEST(PrefsFastPath, ReusedRecordTakesEachShapeAfterEveryOther) {
  const auto shapes = Shapes();
  for (size_t before = 0; before < shapes.size(); ++before) {
    for (size_t after = 0; after < shapes.size(); ++after) {
      Prefs p = shapes[before];
      nrbf::DecodeError error;
      ASSERT_TRUE(DecodePrefs(EncodePrefs(shapes[after]), p, error));
      EXPECT_TRUE(p == shapes[after]) << before << " then " << after;
    }
  }
}

// Mono's streams are ours byte for byte except for runs of nulls and the earlier version's
// member order, which the general reader takes.
TEST(PrefsFastPath, AgreesOnEveryFixture) {
  Prefs reused;
  const std::filesystem::path folder = std::filesystem::path(VH_FIXTURES_DIR) / "progress";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const auto bytes = testing::ReadFile(entry.path().string());
    const bool ownShape = name != "null_modes.bin" && name != "earlier_version.bin";
    EXPECT_EQ(ExpectAgree(bytes, reused), ownShape);
    ++files;
  }
  EXPECT_GE(files, 6);
}

// Every byte of a stream changed to a few values, and every prefix: damaged ids, kinds, types,
// lengths, class records and dates either fall to the general reader or decode the same.
TEST(PrefsFastPath, AgreesOnEverySingleByteChangeAndTruncation) {
  Prefs holes = TwoModes();
  holes.GameMode() = std::vector<std::optional<GameMode>>{std::nullopt, Mode(3, 2, 1)};
  (*holes.GameMode())[1]->LevelUnlocked().reset();
  Prefs reused;
  for (const Prefs& record : {TwoModes(), holes}) {
    const auto good = EncodePrefs(record, "Lib");
    int taken = 0;
    for (size_t i = 0; i < good.size(); ++i) {
      for (const uint8_t v :
           {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{0x7f}, uint8_t{0xff},
            static_cast<uint8_t>(good[i] ^ 0x01), static_cast<uint8_t>(good[i] + 1)}) {
        auto bytes = good;
        bytes[i] = v;
        SCOPED_TRACE("byte " + std::to_string(i) + " = " + std::to_string(v));
        taken += ExpectAgree(bytes, reused) ? 1 : 0;
      }
      ExpectAgree(std::span<const uint8_t>(good.data(), i), reused);
      if (::testing::Test::HasFailure()) return;
    }
    // Values (counts, flags, stars) change without changing the shape.
    EXPECT_GT(taken, 0);
  }
}

}  // namespace
}  // namespace game
