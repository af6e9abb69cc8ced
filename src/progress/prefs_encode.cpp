/*
 * Writes a Prefs record as one byte stream in three stages: StreamSize adds up the exact length,
 * the output vector is resized once, and Out fills it front to back. Nothing is patched
 * afterwards, so object ids are handed out while references are written and must come out the same
 * when the objects follow. Objects go out breadth-first: the root, its two arrays, the GameMode
 * records, then the arrays of those records. StreamSize and EncodePrefs describe the same layout
 * separately, so a change to one needs the same change in the other.
 */
#include <bit>
#include <cstdlib>
#include <cstring>

#include "progress/prefs_codec.h"
#include "progress/prefs_layout.h"

namespace game {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;
using prefs_layout::kLibraryId;
using prefs_layout::kRootId;

// The stream's size is known before a byte is written, so the buffer is sized once and filled
// through a plain pointer: no capacity check per byte.
class Out {
 public:
  explicit Out(uint8_t* p) : p_(p) {}
  uint8_t* End() const { return p_; }

  void U8(uint8_t v) { *p_++ = v; }
  void Record(RecordType t) { U8(static_cast<uint8_t>(t)); }
  // The shifts work on the unsigned bit pattern, low byte first on every host: -2 goes out as FE
  // FF FF FF.
  void I32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    p_[0] = static_cast<uint8_t>(u);
    p_[1] = static_cast<uint8_t>(u >> 8);
    p_[2] = static_cast<uint8_t>(u >> 16);
    p_[3] = static_cast<uint8_t>(u >> 24);
    p_ += 4;
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) p_[i] = static_cast<uint8_t>(v >> (8 * i));
    p_ += 8;
  }
  void Bytes(std::span<const uint8_t> b) {
    std::memcpy(p_, b.data(), b.size());
    p_ += b.size();
  }
  // The length goes in front in groups of seven bits, lowest first, with the high bit set while
  // another byte follows. A length of 300 becomes AC 02: 300 | 0x80 cut to a byte is AC, then 300
  // >> 7 is 2.
  void String(std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
      U8(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<uint8_t>(n));
    std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
  }
  // Id 0 stands for an absent object and takes one byte; any other id takes five. RefSize must
  // agree with this.
  void Ref(int32_t id) {
    if (id == 0) {
      Record(RecordType::ObjectNull);
    } else {
      Record(RecordType::MemberReference);
      I32(id);
    }
  }
  void ArrayHead(int32_t id, size_t length, PrimitiveType type) {
    Record(RecordType::ArraySinglePrimitive);
    I32(id);
    I32(static_cast<int32_t>(length));
    U8(static_cast<uint8_t>(type));
  }
  void BoolArray(int32_t id, const std::vector<bool>& values) {
    ArrayHead(id, values.size(), PrimitiveType::Boolean);
    for (bool b : values) *p_++ = b ? 1 : 0;
  }
  void IntArray(int32_t id, const std::vector<int32_t>& values) {
    ArrayHead(id, values.size(), PrimitiveType::Int32);
    if constexpr (std::endian::native == std::endian::little) {
      // On a little-endian host the vector's memory already has the stream's byte order. An empty
      // vector may have a null data pointer, which memcpy must not be given even for zero bytes.
      if (!values.empty()) std::memcpy(p_, values.data(), 4 * values.size());
      p_ += 4 * values.size();
    } else {
      for (int32_t v : values) I32(v);
    }
  }

 private:
  uint8_t* p_;
};

// Counts the length bytes by the same division as Out::String: 300 needs two, so the result is
// 302.
size_t StringSize(std::string_view s) {
  size_t n = 1;
  for (size_t v = s.size(); v >= 0x80; v >>= 7) ++n;
  return n + s.size();
}

// A reference is a record byte and an id; an array head is a record byte, id, length and element
// type, 1 + 4 + 4 + 1.
constexpr size_t kRefSize = 5, kNullSize = 1, kArrayHeadSize = 10;

size_t RefSize(bool present) {
  return present ? kRefSize : kNullSize;
}

size_t StreamSize(const Prefs& p, std::string_view libraryName) {
  size_t n = sizeof(prefs_layout::kHeader) + 1 + 4 + StringSize(libraryName);
  n += 1 + 4 + prefs_layout::PrefsClassTail().size();
  // The root's values in stream order: two booleans, seven integers, six booleans, two references,
  // three dates and the reward day. With both arrays absent that is 36 + 1 + 1 + 28 = 66 bytes.
  n += 2 + 7 * 4 + 6 + RefSize(p.GameMode().has_value()) +
       RefSize(p.PlayerObjectBought().has_value()) + 3 * 8 + 4;
  if (const auto& modes = p.GameMode()) {
    n += 1 + 4 + 1 + 4 + 4 + prefs_layout::GameModeElementType().size();
    bool first = true;
    for (const auto& m : *modes) {
      n += RefSize(m.has_value());
      if (!m) continue;
      // The first GameMode present carries the class description; each later one has only its own
      // id and the first one's, nine bytes with the record byte.
      n += first ? 1 + 4 + prefs_layout::GameModeClassTail().size() : 1 + 4 + 4;
      first = false;
      n += RefSize(m->LevelUnlocked().has_value()) + RefSize(m->LevelStars().has_value());
      if (m->LevelUnlocked()) n += kArrayHeadSize + m->LevelUnlocked()->size();
      if (m->LevelStars()) n += kArrayHeadSize + 4 * m->LevelStars()->size();
    }
  }
  if (p.PlayerObjectBought()) n += kArrayHeadSize + p.PlayerObjectBought()->size();
  return n + 1;
}

}  // namespace

void EncodePrefs(const Prefs& p, std::string_view libraryName, std::vector<uint8_t>& out) {
  const size_t size = StreamSize(p, libraryName);
  out.resize(size);
  Out w(out.data());

  w.Bytes(prefs_layout::kHeader);
  w.Record(RecordType::BinaryLibrary);
  w.I32(kLibraryId);
  w.String(libraryName);

  // Ids go out in order of first reference: the two arrays of the root first.
  int32_t nextId = kLibraryId + 1;
  const auto& modes = p.GameMode();
  const auto& bought = p.PlayerObjectBought();
  // Absent arrays use up no id. Without modes, the bought array gets kLibraryId + 1, the number
  // DecodeOwnLayout expects there.
  const int32_t modesId = modes ? nextId++ : 0;
  const int32_t boughtId = bought ? nextId++ : 0;

  w.Record(RecordType::ClassWithMembersAndTypes);
  w.I32(kRootId);
  w.Bytes(prefs_layout::PrefsClassTail());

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
  w.Ref(modesId);
  w.Ref(boughtId);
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
    w.Bytes(prefs_layout::GameModeElementType());
    // Entries [set, null, set] take firstModeId and firstModeId + 1. The record loop below skips
    // the same nulls, so its own count arrives at the same ids.
    for (const auto& m : *modes) w.Ref(m ? nextId++ : 0);
  }
  if (bought) w.BoolArray(boughtId, *bought);

  if (modes) {
    // The GameMode records, then (breadth-first) the arrays they refer to.
    int32_t modeId = firstModeId;
    for (const auto& m : *modes) {
      if (!m) continue;
      if (modeId == firstModeId) {
        w.Record(RecordType::ClassWithMembersAndTypes);
        w.I32(modeId);
        w.Bytes(prefs_layout::GameModeClassTail());
      } else {
        w.Record(RecordType::ClassWithId);
        w.I32(modeId);
        w.I32(firstModeId);
      }
      ++modeId;
      // These ids continue after the last GameMode id, unlocked before stars for each entry. The
      // last loop must visit the arrays in that same order.
      w.Ref(m->LevelUnlocked() ? nextId++ : 0);
      w.Ref(m->LevelStars() ? nextId++ : 0);
    }
    // modeId now stands one past the last GameMode, which is the id the first of these arrays was
    // given.
    int32_t arrayId = modeId;
    for (const auto& m : *modes) {
      if (!m) continue;
      if (m->LevelUnlocked()) w.BoolArray(arrayId++, *m->LevelUnlocked());
      if (m->LevelStars()) w.IntArray(arrayId++, *m->LevelStars());
    }
  }
  w.Record(RecordType::MessageEnd);
  // A miscounted size would have written past the buffer: stop rather than save a damaged file.
  if (w.End() != out.data() + size) std::abort();
}

// Allocates a new vector on each call; the overload above can reuse the capacity of the caller's.
std::vector<uint8_t> EncodePrefs(const Prefs& prefs, std::string_view libraryName) {
  std::vector<uint8_t> out;
  EncodePrefs(prefs, libraryName, out);
  return out;
}

}  // namespace game
