#include "progress/nrbf_writer.h"
#include "progress/prefs_codec.h"

namespace game {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;

// The Prefs members in file order with their member type and additional information.
struct Member {
  const char* name;
  BinaryType binary;
  PrimitiveType primitive;  // for Primitive and PrimitiveArray
};
constexpr Member kPrefsMembers[] = {
    {"gameAudio", BinaryType::Primitive, PrimitiveType::Boolean},
    {"gameMusic", BinaryType::Primitive, PrimitiveType::Boolean},
    {"goldCoins", BinaryType::Primitive, PrimitiveType::Int32},
    {"highScore", BinaryType::Primitive, PrimitiveType::Int32},
    {"difficulty", BinaryType::Primitive, PrimitiveType::Int32},
    {"analytic_GameRunCount", BinaryType::Primitive, PrimitiveType::Int32},
    {"lastSelectedPlayerObj", BinaryType::Primitive, PrimitiveType::Int32},
    {"lastSelectedMode", BinaryType::Primitive, PrimitiveType::Int32},
    {"lastSelectedLevel", BinaryType::Primitive, PrimitiveType::Int32},
    {"fbLoggedIn", BinaryType::Primitive, PrimitiveType::Boolean},
    {"firstRun", BinaryType::Primitive, PrimitiveType::Boolean},
    {"tutorialShowed", BinaryType::Primitive, PrimitiveType::Boolean},
    {"appRated", BinaryType::Primitive, PrimitiveType::Boolean},
    {"mode2Unlocked", BinaryType::Primitive, PrimitiveType::Boolean},
    {"isSteerControl", BinaryType::Primitive, PrimitiveType::Boolean},
    {"gameMode", BinaryType::Class, PrimitiveType::None},
    {"playerObjectBought", BinaryType::PrimitiveArray, PrimitiveType::Boolean},
    {"firstTimeOpenTime", BinaryType::Primitive, PrimitiveType::DateTime},
    {"lastNotificationFireTime", BinaryType::Primitive, PrimitiveType::DateTime},
    {"lastClaimedRewardTime", BinaryType::Primitive, PrimitiveType::DateTime},
    {"rewardDay", BinaryType::Primitive, PrimitiveType::Int32},
};

void Ref(nrbf::Writer& w, int32_t id) {
  if (id == 0) {
    w.Record(RecordType::ObjectNull);
  } else {
    w.Record(RecordType::MemberReference);
    w.I32(id);
  }
}

void BoolArray(nrbf::Writer& w, int32_t id, const std::vector<bool>& values) {
  w.Record(RecordType::ArraySinglePrimitive);
  w.I32(id);
  w.I32(static_cast<int32_t>(values.size()));
  w.Type(PrimitiveType::Boolean);
  for (bool b : values) w.U8(b ? 1 : 0);
}

void IntArray(nrbf::Writer& w, int32_t id, const std::vector<int32_t>& values) {
  w.Record(RecordType::ArraySinglePrimitive);
  w.I32(id);
  w.I32(static_cast<int32_t>(values.size()));
  w.Type(PrimitiveType::Int32);
  for (int32_t v : values) w.I32(v);
}

}  // namespace

void EncodePrefs(const Prefs& p, std::string_view libraryName, std::vector<uint8_t>& out) {
  out.clear();
  size_t estimate = 640 + libraryName.size();
  if (p.PlayerObjectBought()) estimate += p.PlayerObjectBought()->size();
  if (p.GameMode())
    for (const auto& m : *p.GameMode())
      if (m)
        estimate += 40 + (m->LevelUnlocked() ? m->LevelUnlocked()->size() : 0) +
                    4 * (m->LevelStars() ? m->LevelStars()->size() : 0);
  out.reserve(estimate);
  nrbf::Writer w(out);

  w.Record(RecordType::SerializedStreamHeader);
  w.I32(kRootId);
  w.I32(-1);
  w.I32(1);
  w.I32(0);
  w.Record(RecordType::BinaryLibrary);
  w.I32(kLibraryId);
  w.String(libraryName);

  // Ids go out in order of first reference: the two arrays of the root first.
  int32_t nextId = 3;
  const auto& modes = p.GameMode();
  const auto& bought = p.PlayerObjectBought();
  const int32_t modesId = modes ? nextId++ : 0;
  const int32_t boughtId = bought ? nextId++ : 0;

  w.Record(RecordType::ClassWithMembersAndTypes);
  w.I32(kRootId);
  w.String("Prefs");
  w.I32(static_cast<int32_t>(std::size(kPrefsMembers)));
  for (const Member& m : kPrefsMembers) w.String(m.name);
  for (const Member& m : kPrefsMembers) w.Type(m.binary);
  for (const Member& m : kPrefsMembers) {
    if (m.binary == BinaryType::Class) {
      w.String("GameMode[]");
      w.I32(kLibraryId);
    } else {
      w.Type(m.primitive);
    }
  }
  w.I32(kLibraryId);

  auto boolean = [&](bool b) { w.U8(b ? 1 : 0); };
  auto date = [&](DateTime d) { w.U64(d.ToBinaryRaw()); };
  boolean(p.GameAudio());
  boolean(p.GameMusic());
  w.I32(p.GoldCoins());
  w.I32(p.HighScore());
  w.I32(p.Difficulty());
  w.I32(p.Analytic_GameRunCount());
  w.I32(p.LastSelectedPlayerObj());
  w.I32(p.LastSelectedMode());
  w.I32(p.LastSelectedLevel());
  boolean(p.FbLoggedIn());
  boolean(p.FirstRun());
  boolean(p.TutorialShowed());
  boolean(p.AppRated());
  boolean(p.Mode2Unlocked());
  boolean(p.IsSteerControl());
  Ref(w, modesId);
  Ref(w, boughtId);
  date(p.FirstTimeOpenTime());
  date(p.LastNotificationFireTime());
  date(p.LastClaimedRewardTime());
  w.I32(p.RewardDay());

  const int32_t firstModeId = nextId;
  if (modes) {
    w.Record(RecordType::BinaryArray);
    w.I32(modesId);
    w.U8(static_cast<uint8_t>(nrbf::BinaryArrayType::Single));
    w.I32(1);
    w.I32(static_cast<int32_t>(modes->size()));
    w.Type(BinaryType::Class);
    w.String("GameMode");
    w.I32(kLibraryId);
    for (const auto& m : *modes) Ref(w, m ? nextId++ : 0);
  }
  if (bought) BoolArray(w, boughtId, *bought);

  if (modes) {
    // The GameMode records, then (breadth-first) the arrays they refer to.
    int32_t modeId = firstModeId;
    for (const auto& m : *modes) {
      if (!m) continue;
      if (modeId == firstModeId) {
        w.Record(RecordType::ClassWithMembersAndTypes);
        w.I32(modeId);
        w.String("GameMode");
        w.I32(2);
        w.String("levelUnlocked");
        w.String("levelStars");
        w.Type(BinaryType::PrimitiveArray);
        w.Type(BinaryType::PrimitiveArray);
        w.Type(PrimitiveType::Boolean);
        w.Type(PrimitiveType::Int32);
        w.I32(kLibraryId);
      } else {
        w.Record(RecordType::ClassWithId);
        w.I32(modeId);
        w.I32(firstModeId);
      }
      ++modeId;
      Ref(w, m->LevelUnlocked() ? nextId++ : 0);
      Ref(w, m->LevelStars() ? nextId++ : 0);
    }
    int32_t arrayId = modeId;
    for (const auto& m : *modes) {
      if (!m) continue;
      if (m->LevelUnlocked()) BoolArray(w, arrayId++, *m->LevelUnlocked());
      if (m->LevelStars()) IntArray(w, arrayId++, *m->LevelStars());
    }
  }
  w.Record(RecordType::MessageEnd);
}

std::vector<uint8_t> EncodePrefs(const Prefs& prefs, std::string_view libraryName) {
  std::vector<uint8_t> out;
  EncodePrefs(prefs, libraryName, out);
  return out;
}

}  // namespace game
