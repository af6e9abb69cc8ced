// The reader against hand-made streams: what an earlier build or another writer may produce must
// decode; what a damaged or hostile file holds must be refused with the offset and the reason.

#include <gtest/gtest.h>

#include <functional>

#include "fixtures.h"
#include "progress/nrbf_graph.h"
#include "progress/prefs_codec.h"
#include "samples.h"
#include "stream_builder.h"

namespace game {
namespace {

using testing::StreamBuilder;
using B = StreamBuilder::B;
using P = StreamBuilder::P;
using M = StreamBuilder::Member;

std::optional<Prefs> Decode(const std::vector<uint8_t>& bytes, nrbf::DecodeError& error) {
  return DecodePrefs(bytes, error);
}

TEST(NrbfReader, MatchesByNameDropsUnknownMembersOfEveryKindAndFollowsForwardReferences) {
  StreamBuilder s;
  s.Header().Library(2, "Any Library Name At All");
  // The class record lists names and types once; the values follow with no tags, so the calls
  // below must keep this exact order. Four of these members belong to the expected record:
  // playerObjectBought, goldCoins, gameMode and firstTimeOpenTime. The reader still has to consume
  // the others at their right width, or the values after them would be misread.
  s.Class(1, "Prefs",
          {{"note", B::String},
           {"playerObjectBought", B::PrimitiveArray, P::Boolean},
           {"big", B::Primitive, P::Int64},
           {"ratio", B::Primitive, P::Double},
           {"volume", B::Primitive, P::Single},
           {"letter", B::Primitive, P::Char},
           {"money", B::Primitive, P::Decimal},
           {"span", B::Primitive, P::TimeSpan},
           {"goldCoins", B::Primitive, P::Int32},
           {"settings", B::Class, P::None, "OldSettings"},
           {"gone", B::Object},
           {"bag", B::ObjectArray},
           {"names", B::StringArray},
           {"grid", B::Object},
           {"gameMode", B::Class, P::None, "GameMode[]"},
           {"firstTimeOpenTime", B::Primitive, P::DateTime},
           {"inner", B::Class, P::None, "Inner"},
           {"jag", B::Object}});
  // References 20 to 25 name objects written further down, so they can be resolved only once those
  // records have been read. The raw bits are the double 4.5 and the float 0.75.
  s.String(10, "hello").Ref(20).U64(1234567890123ull).U64(0x4012000000000000ull).Int(0x3f400000);
  s.U8(0xc3).U8(0xa9).Text("12.5");  // a two-byte char, then a decimal as text
  s.U64(36'000'000'000ull).Int(77).Ref(21).Null().Ref(22).Ref(23).Ref(24).Ref(25);
  // The top two bits of a date-time hold its kind and the rest its ticks; 1 in those bits is Utc,
  // which the expected record checks along with the ticks.
  s.U64(639'000'000'000'000'000ull | 1ull << 62);
  s.Class(26, "Inner", {{"x", B::Primitive, P::Int32}}).Int(5);  // inline, not referenced
  s.Ref(33);
  s.Bools(20, {true, false, true});
  s.Class(21, "OldSettings", {{"quality", B::Primitive, P::Int32}, {"language", B::String}});
  s.Int(2).String(27, "en");
  // The five slots are filled by one boxed value, a run of two nulls, one reference and a run of
  // one null. Object 27 is the string written inline as a member of object 21, so nested objects
  // can be referred to as well.
  s.ObjectArray(22, 5).Boxed(P::Int32).Int(1).Nulls256(2).Ref(27).Nulls(1);
  s.U8(17).Int(23).Int(2).String(28, "a").Null();  // a string array
  // The lengths 2 and 3 make six elements, written by the loop as one flat sequence.
  s.ArrayOf(24, {2, 3}, B::Primitive, {}, P::Int32, nrbf::BinaryArrayType::Rectangular);
  for (int i = 0; i < 6; ++i) s.Int(i);
  // One reference, one null and one more reference fill the three entries, so the null has to
  // survive as an absent mode between the two present ones.
  s.ArrayOf(25, {3}, B::Class, "GameMode").Ref(29).Nulls256(1).Ref(30);
  s.Class(29, "GameMode",
          {{"levelStars", B::PrimitiveArray, P::Int32},
           {"extra", B::Primitive, P::Int32},
           {"levelUnlocked", B::PrimitiveArray, P::Boolean}});
  s.Ref(31).Int(9).Ref(32);
  // This record carries no member list; it borrows the one from object 29, so its values follow
  // that order: levelStars null, extra 1, then levelUnlocked.
  s.ClassWithId(30, 29).Null().Int(1).Ref(32);  // shares its unlocks with the first mode
  s.Ints(31, {1, 2}).Bools(32, {true, false});
  s.ArrayOf(33, {2}, B::PrimitiveArray, {}, P::Int32, nrbf::BinaryArrayType::Jagged);
  s.Ints(34, {7}).Null();
  s.End();

  nrbf::DecodeError error;
  const auto p = Decode(s.bytes, error);
  ASSERT_TRUE(p) << error.ToString();
  Prefs expected;
  // A constructed record has these three set to true, so the expected one must clear them:
  // decoding does not fall back on the constructor's values for members the stream leaves out.
  expected.GameAudio() = expected.GameMusic() = expected.FirstRun() = false;  // absent: zero
  expected.GoldCoins() = 77;
  expected.PlayerObjectBought() = std::vector<bool>{true, false, true};
  expected.FirstTimeOpenTime() = DateTime(639'000'000'000'000'000, DateTimeKind::Utc);
  GameMode first, second;
  first.LevelStars() = std::vector<int32_t>{1, 2};
  first.LevelUnlocked() = second.LevelUnlocked() = std::vector<bool>{true, false};
  expected.GameMode() = std::vector<std::optional<GameMode>>{first, std::nullopt, second};
  testing::ExpectSameRecord(*p, expected);
}

TEST(NrbfReader, AcceptsUntypedAndSystemClassesBoxedValuesOtherIdsAndRunsOfNullsAsMembers) {
  StreamBuilder s;
  s.Header(7).Library(5, "x");
  // The record gives member names but no types, so each present value has to bring its own type as
  // a boxed primitive. The root is object 7 and the library 5, so neither id can be assumed to be
  // the usual one.
  s.UntypedClass(7, "Prefs", {"lastClaimedRewardTime", "goldCoins", "gameAudio", "gameMode"}, 5);
  s.Boxed(P::DateTime).U64(99).Boxed(P::Int32).Int(-5).Boxed(P::Boolean).Bool(true).Null();
  // Two system classes nobody refers to: with member types, and without (kind 2).
  s.Class(8, "System.Version", {{"_Major", B::Primitive, P::Int32}, {"_Label", B::String}}, 0);
  s.Int(1).String(9, "beta");
  s.U8(2).Int(10).Text("System.Object").Int(1).Text("x").Boxed(P::Int64).U64(3);
  s.End();
  nrbf::DecodeError error;
  auto p = Decode(s.bytes, error);
  ASSERT_TRUE(p) << error.ToString();
  EXPECT_EQ(p->GoldCoins(), -5);
  EXPECT_TRUE(p->GameAudio());
  EXPECT_EQ(p->LastClaimedRewardTime().Ticks(), 99);
  EXPECT_FALSE(p->GameMode());

  StreamBuilder runs;
  runs.Header().Library();
  runs.Class(1, "Prefs",
             {{"gameMode", B::Class, P::None, "GameMode[]"},
              {"playerObjectBought", B::PrimitiveArray, P::Boolean},
              {"rewardDay", B::Primitive, P::Int32}});
  // A single record of two nulls stands for both gameMode and playerObjectBought; the next value
  // must then land on rewardDay. A reader that took the run for one member would be out of step
  // here.
  runs.Nulls256(2).Int(3).End();
  p = Decode(runs.bytes, error);
  ASSERT_TRUE(p) << error.ToString();
  EXPECT_FALSE(p->GameMode());
  EXPECT_FALSE(p->PlayerObjectBought());
  EXPECT_EQ(p->RewardDay(), 3);
}

// A stream that starts as a good one: header, library and the Prefs record with the given
// members; the case appends the values and whatever follows.
StreamBuilder PrefsStream(const std::vector<M>& members) {
  StreamBuilder s;
  s.Header().Library();
  s.Class(1, "Prefs", members);
  return s;
}

// One stream that must be refused. The builder reports the expected offset itself, because the
// position is known only while the bytes are being laid down.
struct Refusal {
  const char* name;
  std::function<std::vector<uint8_t>(size_t& offset)> build;  // sets the expected offset
  const char* reason;
};

std::vector<Refusal> Refusals() {
  // The builders that use this capture it by copy, since they run after this function has returned
  // and its locals are gone.
  const M obj{"x", B::Object};
  return {
      {"empty",
       [](size_t& at) {
         at = 0;
         return std::vector<uint8_t>{};
       },
       "empty"},
      {"no header",
       [](size_t& at) {
         at = 0;
         return std::vector<uint8_t>{5, 1, 0, 0, 0};
       },
       "does not start with a serialization header"},
      {"other version",
       [](size_t& at) {
         StreamBuilder s;
         s.U8(0).Int(1).Int(-1);
         // The offset is that of the major version, past the kind byte, the root id and the header
         // id: 1 + 4 + 4 = 9.
         at = s.bytes.size();
         s.Int(2).Int(0);
         return s.bytes;
       },
       "unsupported stream version 2.0"},
      {"bytes after the end",
       [](size_t& at) {
         auto b = EncodePrefs(testing::TwoModes());
         at = b.size();
         b.push_back(0);
         return b;
       },
       "1 bytes follow the message end"},
      {"no message end",
       [](size_t& at) {
         auto b = EncodePrefs(testing::TwoModes());
         // The message end is a single byte at the end of the stream, so dropping one byte leaves
         // all the objects whole and removes just the terminator.
         b.pop_back();
         at = b.size();
         return b;
       },
       "ends before the message end"},
      {"repeated id",
       [=](size_t& at) {
         auto s = PrefsStream({{"a", B::String}});
         // Id 1 already belongs to the Prefs record. A repeated id is reported at the start of the
         // record, whereas an id that is not positive is reported one byte later, at the id field
         // itself.
         at = s.bytes.size();
         return s.String(1, "x").End().bytes;
       },
       "object id 1 repeats"},
      {"id zero",
       [](size_t& at) {
         StreamBuilder s;
         s.Header().Library();
         at = s.bytes.size() + 1;
         return s.Class(0, "Prefs", {}).End().bytes;
       },
       "class object id 0 is not positive"},
      {"negative id",
       [=](size_t& at) {
         auto s = PrefsStream({{"a", B::String}});
         at = s.bytes.size() + 1;
         return s.String(-4, "x").End().bytes;
       },
       "string object id -4 is not positive"},
      {"dangling reference",
       [=](size_t& at) {
         auto s = PrefsStream({{"playerObjectBought", B::PrimitiveArray, P::Boolean}});
         // Forward references are legal, so a missing target shows only after the rest has been
         // read; the error still points back to the reference.
         at = s.bytes.size();
         return s.Ref(9).End().bytes;
       },
       "reference to object 9, which the stream lacks"},
      {"int array member pointing at a bool array",
       [=](size_t& at) {
         // Prefs has no oldScores member, yet the declared type is enforced: dropping a member
         // does not excuse it from the stream's own rules.
         auto s = PrefsStream({{"oldScores", B::PrimitiveArray, P::Int32}});
         at = s.bytes.size();
         return s.Ref(3).Bools(3, {true}).End().bytes;
       },
       "reference to object 3 of type System.Boolean[] where System.Int32[] is declared"},
      {"levelStars pointing at a bool array",
       [=](size_t& at) {
         auto s = PrefsStream({{"gameMode", B::Class, P::None, "GameMode[]"}});
         s.Ref(3).ArrayOf(3, {1}, B::Class, "GameMode").Ref(4);
         s.Class(4, "GameMode",
                 {{"levelUnlocked", B::PrimitiveArray, P::Boolean},
                  {"levelStars", B::PrimitiveArray, P::Int32}});
         // The first reference to array 5 fills levelUnlocked and is valid. The second gives the
         // same array to levelStars, which is declared as integers, so the expected offset is
         // taken between the two.
         s.Ref(5);
         at = s.bytes.size();
         return s.Ref(5).Bools(5, {true}).End().bytes;
       },
       "where System.Int32[] is declared"},
      {"gameMode pointing at an int array",
       [=](size_t& at) {
         auto s = PrefsStream({{"gameMode", B::Class, P::None, "GameMode[]"}});
         at = s.bytes.size();
         return s.Ref(3).Ints(3, {1}).End().bytes;
       },
       "where GameMode[] is declared"},
      {"gameMode entry of another class",
       [=](size_t& at) {
         auto s = PrefsStream({{"gameMode", B::Class, P::None, "GameMode[]"}});
         s.Ref(3).ArrayOf(3, {1}, B::Class, "GameMode");
         at = s.bytes.size();
         return s.Ref(4).Class(4, "Other", {}).End().bytes;
       },
       "an entry of gameMode is not a GameMode"},
      {"cycle through an array",
       [=](size_t& at) {
         auto s = PrefsStream({{"bag", B::ObjectArray}});
         s.Ref(3).ObjectArray(3, 1);
         // The array's one slot refers to the array itself, and the error is placed at that inner
         // reference, not at the member that first led to it.
         at = s.bytes.size();
         return s.Ref(3).End().bytes;
       },
       "reference to object 3 closes a cycle"},
      {"cycle back to the root",
       [=](size_t& at) {
         auto s = PrefsStream({obj});
         at = s.bytes.size();
         return s.Ref(1).End().bytes;
       },
       "reference to object 1 closes a cycle"},
      {"chain of references too long",
       [=](size_t& at) {
         auto s = PrefsStream({obj});
         s.Ref(3);
         for (int id = 3; id < 100; ++id) {
           s.ObjectArray(id, 1);
           // The root counts as the first object and arrays 3 to 65 make 63 more, which is the
           // limit of 64. The reference inside array 65 would add a 65th, so the offset is taken
           // after that array's header and before its reference.
           if (id == 3 + nrbf::kMaxDepth - 2) at = s.bytes.size();
           s.Ref(id + 1);
         }
         return s.ObjectArray(100, 1).Null().End().bytes;
       },
       "a chain of references longer than 64"},
      {"records nested too deep",
       [=](size_t& at) {
         auto s = PrefsStream({obj});
         for (int id = 3; id < 100; ++id) {
           // Here each array is written directly inside the one before it, with no references.
           // Arrays 3 to 66 are the 64 levels allowed below the root, so number 67 is refused at
           // its first byte.
           if (id == 3 + nrbf::kMaxDepth) at = s.bytes.size();
           s.ObjectArray(id, 1);
         }
         s.Null();
         return s.End().bytes;
       },
       "records nest deeper than 64"},
      {"string longer than the stream",
       [](size_t& at) {
         StreamBuilder s;
         s.Header();
         // The offset skips the kind byte and the four-byte library id to reach the length prefix,
         // which is where the claim of 100 bytes is made.
         at = s.bytes.size() + 5;
         return s.U8(12).Int(2).U8(100).U8('a').U8('b').bytes;
       },
       "library name claims 100 bytes, 2 remain"},
      {"string length prefix too long",
       [](size_t& at) {
         StreamBuilder s;
         s.Header();
         at = s.bytes.size() + 5;
         // The prefix holds seven bits per byte, low group first. Five groups of ones give 35
         // bits, more than a 32-bit length can hold.
         return s.U8(12).Int(2).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F).bytes;
       },
       "too large"},
      {"primitive array longer than the stream",
       [=](size_t& at) {
         auto s = PrefsStream({{"playerObjectBought", B::PrimitiveArray, P::Boolean}});
         // The length has to be checked against the bytes left before anything is allocated for
         // it; one byte cannot back a billion flags. The offset lies after the element type, where
         // the elements would start.
         s.Ref(3).U8(15).Int(3).Int(1'000'000'000).U8(1);
         at = s.bytes.size();
         return s.U8(1).bytes;
       },
       "array of 1000000000 Boolean exceeds the 1 bytes that remain"},
      {"member count larger than the stream",
       [](size_t& at) {
         StreamBuilder s;
         s.Header().Library().U8(5).Int(1).Text("Prefs");
         s.Int(1'000'000);
         // The count is the last field written, so it starts four bytes before the end. Each
         // member needs at least some bytes of its own, which rules out a million of them in an
         // ended stream.
         at = s.bytes.size() - 4;
         return s.bytes;
       },
       "member count 1000000 exceeds"},
      {"run of nulls past the end of an array",
       [=](size_t& at) {
         auto s = PrefsStream({{"bag", B::ObjectArray}});
         s.Ref(3).ObjectArray(3, 2);
         at = s.bytes.size();
         return s.Nulls256(3).End().bytes;
       },
       "a run of 3 nulls passes the end of the array"},
      {"run of nulls over a primitive member",
       [=](size_t& at) {
         auto s = PrefsStream({obj, {"goldCoins", B::Primitive, P::Int32}});
         at = s.bytes.size();
         // The first null fits the object member, but the second would fall on goldCoins, an Int32
         // stored as bare bytes with no way to be null.
         return s.Nulls256(2).End().bytes;
       },
       "a run of nulls covers a primitive member"},
      {"run of no nulls",
       [=](size_t& at) {
         auto s = PrefsStream({obj});
         at = s.bytes.size();
         return s.Nulls(0).End().bytes;
       },
       "a run of nulls of length 0"},
      {"root not in the stream",
       [](size_t& at) {
         // The root id follows the header's kind byte, so the error points into the header
         // although it can be raised only once the objects are known.
         at = 1;
         StreamBuilder s;
         return s.Header(5).Library().Class(1, "Prefs", {}).End().bytes;
       },
       "root object 5 is not in the stream"},
      {"root of another class",
       [](size_t& at) {
         StreamBuilder s;
         s.Header().Library();
         at = s.bytes.size();
         return s.Class(1, "Foreign", {}).End().bytes;
       },
       "the root object is a Foreign, not Prefs"},
      {"library never defined",
       [](size_t& at) {
         StreamBuilder s;
         s.Header().Library();
         s.Class(1, "Prefs", {}, 9);
         // With no members, the class record ends in its library id, so that field starts four
         // bytes back.
         at = s.bytes.size() - 4;
         return s.End().bytes;
       },
       "library id 9 has no library record before it"},
      {"class with id naming no class",
       [=](size_t& at) {
         auto s = PrefsStream({obj});
         // One kind byte and the record's own four-byte id come before the metadata id that is
         // wrong.
         at = s.bytes.size() + 5;
         return s.ClassWithId(3, 44).End().bytes;
       },
       "metadata id 44 names no class record before it"},
      {"unknown record kind",
       [](size_t& at) {
         StreamBuilder s;
         s.Header();
         at = s.bytes.size();
         return s.U8(21).End().bytes;
       },
       "unknown or unsupported record kind 21"},
      {"boxed value in a string member",
       [=](size_t& at) {
         auto s = PrefsStream({{"note", B::String}});
         at = s.bytes.size();
         return s.Boxed(P::Int32).Int(1).End().bytes;
       },
       "a boxed Int32 stands where a System.String is declared"},
      {"invalid primitive type",
       [](size_t& at) {
         StreamBuilder s;
         s.Header().Library().U8(5).Int(1).Text("Prefs").Int(1).Text("a").U8(0);
         at = s.bytes.size();
         return s.U8(4).bytes;
       },
       "invalid primitive type code 4"},
      {"array of rank 0",
       [=](size_t& at) {
         auto s = PrefsStream({obj});
         // The kind byte, the four-byte id and the one-byte array type come before the rank.
         at = s.bytes.size() + 6;
         return s.ArrayOf(3, {}, B::Object).End().bytes;
       },
       "array rank 0 is not 1 to 32"},
      {"known member of another type",
       [=](size_t& at) {
         auto s = PrefsStream({{"goldCoins", B::Primitive, P::Int64}});
         // A member known to Prefs must have the exact type; a small Int64 such as 5 is refused,
         // not narrowed. The offset is that of the value.
         at = s.bytes.size();
         return s.U64(5).End().bytes;
       },
       "member goldCoins does not hold a Int32"},
      {"known member twice",
       [=](size_t& at) {
         StreamBuilder s;
         s.Header().Library();
         // Both values are well formed, so the fault lies in the member list, and the offset is
         // the start of the class record.
         at = s.bytes.size();
         s.Class(1, "Prefs",
                 {{"rewardDay", B::Primitive, P::Int32}, {"rewardDay", B::Primitive, P::Int32}});
         return s.Int(1).Int(2).End().bytes;
       },
       "member rewardDay appears twice"},
      {"date past the year 9999",
       [=](size_t& at) {
         auto s = PrefsStream({{"firstTimeOpenTime", B::Primitive, P::DateTime}});
         at = s.bytes.size();
         // One tick above the maximum still leaves the two kind bits clear, so it is the range of
         // the ticks that is tested and not the kind.
         return s.U64(static_cast<uint64_t>(DateTime::kMaxTicks) + 1).End().bytes;
       },
       "member firstTimeOpenTime holds a date past the year 9999"},
      {"a few bytes claiming two billion modes",
       [=](size_t& at) {
         auto s = PrefsStream({{"gameMode", B::Class, P::None, "GameMode[]"}});
         at = s.bytes.size();
         // One run of nulls satisfies the whole claimed length, so checking the count against the
         // remaining bytes would not catch this; a memory budget tied to the stream's size has to.
         // The test knows this case and the next by the words "a few bytes" in their names, so
         // keep those words when renaming.
         s.Ref(3).ArrayOf(3, {INT32_MAX}, B::Class, "GameMode").Nulls(INT32_MAX);
         return s.End().bytes;
       },
       "more memory than a file of this size justifies"},
      {"a few bytes spreading many nulls over class members",
       [=](size_t& at) {
         std::vector<M> many(255, obj);
         auto s = PrefsStream({{"bag", B::ObjectArray}});
         s.Ref(3).ObjectArray(3, 5000);
         // Each further object costs about eleven bytes, nine for the class reference and two for
         // the run of nulls, yet spreads into 255 member values. Nearly 5000 of them would make
         // over 1.2 million values.
         s.Class(4, "Wide", many).Nulls256(255);
         for (int id = 5; id < 5003; ++id) {
           if (id == 5 + 20) at = s.bytes.size();
           s.ClassWithId(id, 4).Nulls256(255);
         }
         s.Null().Null();
         return s.End().bytes;
       },
       "more values than a stream of this size can hold"},
  };
}

TEST(NrbfReader, RefusesDamagedAndHostileStreamsWithOffsetAndReason) {
  for (const Refusal& r : Refusals()) {
    SCOPED_TRACE(r.name);
    size_t expectedOffset = 0;
    const auto bytes = r.build(expectedOffset);
    nrbf::DecodeError error;
    EXPECT_FALSE(Decode(bytes, error).has_value());
    // The table holds fragments of the messages, so the wording around them may change without
    // breaking a case.
    EXPECT_NE(error.reason.find(r.reason), std::string::npos) << error.ToString();
    // The amplification cases only bound where the budget runs out.
    if (std::string(r.name).find("a few bytes") == std::string::npos) {
      EXPECT_EQ(error.offset, expectedOffset) << error.ToString();
    }
    // An offset equal to the size is allowed, as it marks input that ended too soon.
    EXPECT_LE(error.offset, bytes.size());
  }
}

TEST(NrbfReader, EveryTruncationAndEveryCorruptedByteFailsCleanlyOrDecodes) {
  for (const char* name : {"two_modes.bin", "earlier_version.bin", "null_modes.bin"}) {
    SCOPED_TRACE(name);
    const auto whole = testing::Fixture(name);
    // The loop stops one byte short of the whole file, so each prefix lacks at least the message
    // end and must be refused, including the empty one.
    for (size_t n = 0; n < whole.size(); ++n) {
      const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(n));
      nrbf::DecodeError error;
      ASSERT_FALSE(Decode(cut, error).has_value()) << n;
      EXPECT_LE(error.offset, n);
      EXPECT_FALSE(error.reason.empty());
    }
    for (size_t i = 0; i < whole.size(); ++i) {
      // The values try zero, a large positive byte, all bits set and a change of the lowest bit,
      // which turns a kind, id or count into its neighbour.
      for (uint8_t v : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}, uint8_t(whole[i] ^ 0x01)}) {
        auto bad = whole;
        bad[i] = v;
        nrbf::DecodeError error;
        // A changed byte may still give a valid record, for example with another coin count, so
        // success is accepted and the error is checked only on refusal. The error object is new
        // for each attempt, so a reason left by an earlier one cannot pass.
        if (!Decode(bad, error)) {
          EXPECT_LE(error.offset, bad.size());
          EXPECT_FALSE(error.reason.empty());
        }
      }
    }
  }
}

}  // namespace
}  // namespace game
