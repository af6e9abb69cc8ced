// The progress file's encoding against streams that Mono's BinaryFormatter wrote
// (tools/progress/make-fixtures.sh) and against the layout the game has always written.

#include <gtest/gtest.h>

#include "fixtures.h"
#include "progress/nrbf_graph.h"
#include "progress/prefs_codec.h"
#include "samples.h"

namespace game {
namespace {

using testing::Fixture;
using testing::Local;
using testing::Mode;
using testing::TwoModes;

// On a decode failure this marks the running test as failed, prints the reader's error and returns
// a constructed record. The caller can then go on comparing, which adds the differing fields to
// the failure.
Prefs Decoded(const std::vector<uint8_t>& bytes) {
  nrbf::DecodeError error;
  auto p = DecodePrefs(bytes, error);
  EXPECT_TRUE(p.has_value()) << error.ToString();
  return p ? *p : Prefs{};
}

// Read in both directions: decoding the file must give `expected`, and encoding `expected` must
// give the file's bytes, apart from the two files the second test treats separately.
struct FixtureCase {
  const char* file;
  Prefs expected;
};

std::vector<FixtureCase> MonoFixtures() {
  std::vector<FixtureCase> cases;
  cases.push_back({"two_modes.bin", TwoModes()});

  // One date of each kind: Local, Utc and Unspecified. The last also sits on the highest tick
  // count a DateTime may hold.
  Prefs kinds = TwoModes();
  kinds.FirstTimeOpenTime() = Local(2025, 7, 1, 8, 30, 0);
  kinds.LastNotificationFireTime() =
      DateTime::FromCalendar(2025, 7, 1, 6, 30, 0, DateTimeKind::Utc);
  kinds.LastClaimedRewardTime() = DateTime(DateTime::kMaxTicks, DateTimeKind::Unspecified);
  cases.push_back({"date_kinds.bin", kinds});

  cases.push_back({"zero_date.bin", Prefs{}});

  Prefs noModes = TwoModes();
  noModes.GameMode().reset();
  cases.push_back({"no_modes.bin", noModes});

  // The three nulls stand next to each other on purpose: only such a run makes Mono's bytes differ
  // from ours.
  Prefs holes = TwoModes();
  holes.GameMode() = std::vector<std::optional<GameMode>>{
      Mode(15, 15, 3), std::nullopt, std::nullopt, std::nullopt, Mode(2, 1, 0)};
  cases.push_back({"null_modes.bin", holes});

  // An earlier version: other member order, extra members of other types that are dropped, and
  // no rewardDay or lastClaimedRewardTime yet, which take their zero values.
  Prefs earlier;
  // Starts from a constructed record, not from TwoModes, so that members the old stream lacks are
  // expected at their constructed values. FirstRun is true in a constructed record and therefore
  // has to be set to false below.
  earlier.GameAudio() = true;
  earlier.GameMusic() = false;
  earlier.GoldCoins() = 4321;
  earlier.HighScore() = 77;
  earlier.Difficulty() = 1;
  earlier.Analytic_GameRunCount() = 9;
  earlier.LastSelectedPlayerObj() = 2;
  earlier.LastSelectedLevel() = 7;
  earlier.FirstRun() = false;
  earlier.GameMode() = std::vector<std::optional<GameMode>>{Mode(10, 8, 1), Mode(10, 1, 2)};
  earlier.PlayerObjectBought() = std::vector<bool>{true, true, false};
  earlier.FirstTimeOpenTime() = Local(2024, 2, 29, 23, 59, 58);
  earlier.LastNotificationFireTime() = Local(2024, 3, 1, 23, 59, 58);
  cases.push_back({"earlier_version.bin", earlier});
  return cases;
}

TEST(PrefsCodec, DecodesEveryValueOfTheMonoFixtures) {
  for (const FixtureCase& c : MonoFixtures()) {
    SCOPED_TRACE(c.file);
    const auto bytes = Fixture(c.file);
    // A fixture that cannot be opened reads as an empty vector, so this tells a missing file apart
    // from a stream that does not decode.
    ASSERT_FALSE(bytes.empty());
    testing::ExpectSameRecord(Decoded(bytes), c.expected);
  }
}

// Where Mono and our writer differ: a run of null entries in the gameMode array. Mono writes it
// as one ObjectNullMultiple256 record (13, count); the game has always written one object null
// (10) per entry, and so do we. Every other fixture is identical byte for byte.
TEST(PrefsCodec, WritesTheSameBytesAsMonoExceptForRunsOfNulls) {
  for (const FixtureCase& c : MonoFixtures()) {
    // The writer has one member order and no extra members, so it cannot reproduce this stream.
    // Only decoding is checked for it.
    if (std::string(c.file) == "earlier_version.bin") continue;
    SCOPED_TRACE(c.file);
    const auto mono = Fixture(c.file);
    const auto ours = EncodePrefs(c.expected);
    if (std::string(c.file) != "null_modes.bin") {
      EXPECT_EQ(ours, mono);
      continue;
    }
    EXPECT_NE(ours, mono);
    EXPECT_EQ(ours.size(), mono.size() + 1);  // three one-byte nulls against one two-byte run
    // The bytes differ only in how the nulls are spelled, so both streams must still decode to the
    // same record, with every entry at the same position.
    testing::ExpectSameRecord(Decoded(ours), Decoded(mono));
  }
}

// Object ids in order of first reference, records breadth-first, the first GameMode with its
// member types and every further one as a class-with-id record.
TEST(PrefsCodec, AssignsIdsInOrderOfFirstReference) {
  // Each object is given as its id and type name. Dates, numbers and null entries are absent from
  // the lists because they take no id.
  struct Case {
    const char* name;
    Prefs record;
    std::vector<std::pair<int32_t, std::string>> objects;  // in stream order
  };
  Prefs noBought = TwoModes();
  noBought.PlayerObjectBought().reset();
  Prefs holes = TwoModes();
  // The null entry takes no id, so the one GameMode gets 5, right after the two arrays. Its
  // missing levelUnlocked takes none either, which leaves 6 for the Int32 array.
  holes.GameMode() = std::vector<std::optional<GameMode>>{std::nullopt, Mode(2, 1)};
  (*holes.GameMode())[1]->LevelUnlocked().reset();
  // Shows the breadth-first order: the third GameMode gets 7, before the arrays of the first, so
  // each of those arrays moves up by one against the two-mode case.
  Prefs three = TwoModes();
  three.GameMode()->push_back(Mode(1, 1));
  // Id 2 is missing from every list because the library record holds it, as checked after the
  // loop. In the constructed record both arrays are null, so the root object stands alone.
  const Case cases[] = {
      {"two modes",
       TwoModes(),
       {{1, "Prefs"},
        {3, "GameMode[]"},
        {4, "System.Boolean[]"},
        {5, "GameMode"},
        {6, "GameMode"},
        {7, "System.Boolean[]"},
        {8, "System.Int32[]"},
        {9, "System.Boolean[]"},
        {10, "System.Int32[]"}}},
      {"three modes",
       three,
       {{1, "Prefs"},
        {3, "GameMode[]"},
        {4, "System.Boolean[]"},
        {5, "GameMode"},
        {6, "GameMode"},
        {7, "GameMode"},
        {8, "System.Boolean[]"},
        {9, "System.Int32[]"},
        {10, "System.Boolean[]"},
        {11, "System.Int32[]"},
        {12, "System.Boolean[]"},
        {13, "System.Int32[]"}}},
      {"no vehicles array",
       noBought,
       {{1, "Prefs"},
        {3, "GameMode[]"},
        {4, "GameMode"},
        {5, "GameMode"},
        {6, "System.Boolean[]"},
        {7, "System.Int32[]"},
        {8, "System.Boolean[]"},
        {9, "System.Int32[]"}}},
      {"null entries",
       holes,
       {{1, "Prefs"},
        {3, "GameMode[]"},
        {4, "System.Boolean[]"},
        {5, "GameMode"},
        {6, "System.Int32[]"}}},
      {"constructed", Prefs{}, {{1, "Prefs"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = EncodePrefs(c.record);
    nrbf::Graph g;
    nrbf::DecodeError error;
    ASSERT_TRUE(nrbf::Parse(bytes, g, error)) << error.ToString();
    // Stops here on a different count, since the loop below uses one index for both lists.
    ASSERT_EQ(g.objects.size(), c.objects.size());
    for (size_t i = 0; i < g.objects.size(); ++i) {
      EXPECT_EQ(g.objects[i].id, c.objects[i].first) << i;
      EXPECT_EQ(nrbf::TypeName(g, g.objects[i]), c.objects[i].second) << i;
    }
    ASSERT_EQ(g.libraries.size(), 1u);
    EXPECT_EQ(g.libraries[0].id, 2);
    EXPECT_EQ(g.libraries[0].name, kDefaultLibraryName);
    bool first = true;
    for (const auto& o : g.objects) {
      if (nrbf::TypeName(g, o) != "GameMode") continue;
      // The object's offset points at its record kind byte. Kind 5 spells out member names and
      // types; kind 1 only names the id of an earlier object of the same class, so it can't come
      // first.
      EXPECT_EQ(bytes[o.offset], first ? 5 : 1) << "record kind of GameMode " << o.id;
      first = false;
    }
    // Kind 11 is the end-of-message record, so nothing may follow it.
    EXPECT_EQ(bytes.back(), 11);
  }
}

TEST(PrefsCodec, RoundTripKeepsEveryValueAndEachDateKind) {
  Prefs edge = TwoModes();
  edge.GoldCoins() = INT32_MIN;
  edge.HighScore() = INT32_MAX;
  edge.GameMode() = std::vector<std::optional<GameMode>>{GameMode{}, Mode(0, 0), std::nullopt};
  // Present but empty, which has to stay distinct from the reset optional that stands for a null
  // array.
  edge.PlayerObjectBought() = std::vector<bool>{};
  edge.FirstTimeOpenTime() = DateTime(DateTime::kMaxTicks, DateTimeKind::Utc);
  edge.LastNotificationFireTime() = DateTime(123, DateTimeKind::Unspecified);
  DateTime repeatedHour;
  // Both top bits are set, giving kind 3, which reads as Local. The value is built from its raw
  // form because a DateTime made with kind Local stores 2 there.
  ASSERT_TRUE(DateTime::FromBinaryRaw(639'000'000'000'000'000ull | 3ull << 62, repeatedHour));
  edge.LastClaimedRewardTime() = repeatedHour;

  for (const Prefs& p : {TwoModes(), Prefs{}, edge}) {
    // The library name is an argument of the writer, not part of the record, so the second encode
    // below has to be given the same one for its bytes to match.
    const auto bytes = EncodePrefs(p, "Another.Module, Version=2.0.0.0");
    const Prefs back = Decoded(bytes);
    testing::ExpectSameRecord(back, p);
    // DateTime's == looks at ticks only. Comparing the raw forms shows that kind 3 has not turned
    // into kind 2 on the way.
    EXPECT_EQ(back.LastClaimedRewardTime().ToBinaryRaw(), p.LastClaimedRewardTime().ToBinaryRaw());
    EXPECT_EQ(EncodePrefs(back, "Another.Module, Version=2.0.0.0"), bytes);
  }
}

}  // namespace
}  // namespace game
