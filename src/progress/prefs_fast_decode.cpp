// The direct way for the one stream shape our writer emits. Every byte is checked against what
// EncodePrefs would have written for the values read so far: object ids, record kinds, types and
// the class records themselves. Anything else, however harmless, is left to the general reader,
// so this path adds no rule of its own about which files are good.

#include <bit>
#include <cstring>

#include "progress/prefs_codec.h"
#include "progress/prefs_layout.h"

namespace game {
namespace {

using nrbf::PrimitiveType;
using nrbf::RecordType;

class In {
 public:
  explicit In(std::span<const uint8_t> bytes) : p_(bytes.data()), end_(p_ + bytes.size()) {}

  bool AtEnd() const { return p_ == end_; }
  size_t Remaining() const { return static_cast<size_t>(end_ - p_); }

  bool Bytes(std::span<const uint8_t> want) {
    if (Remaining() < want.size() || std::memcmp(p_, want.data(), want.size()) != 0) return false;
    p_ += want.size();
    return true;
  }
  bool U8(uint8_t& v) {
    if (p_ == end_) return false;
    v = *p_++;
    return true;
  }
  bool Record(RecordType want) {
    if (p_ == end_ || *p_ != static_cast<uint8_t>(want)) return false;
    ++p_;
    return true;
  }
  bool I32(int32_t& v) {
    if (Remaining() < 4) return false;
    const uint32_t u =
        uint32_t{p_[0]} | uint32_t{p_[1]} << 8 | uint32_t{p_[2]} << 16 | uint32_t{p_[3]} << 24;
    v = static_cast<int32_t>(u);
    p_ += 4;
    return true;
  }
  bool Is(int32_t want) {
    int32_t v;
    return I32(v) && v == want;
  }
  bool U64(uint64_t& v) {
    if (Remaining() < 8) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t{p_[i]} << (8 * i);
    p_ += 8;
    return true;
  }
  bool Boolean(bool& v) {
    uint8_t b;
    if (!U8(b)) return false;
    v = b != 0;  // any byte but 0 reads as true, as in the general reader
    return true;
  }
  bool Date(DateTime& v) {
    uint64_t raw;
    return U64(raw) && DateTime::FromBinaryRaw(raw, v);
  }
  // The writer's one-byte-length form of a string (names up to 127 bytes); its text is not read.
  bool SkipShortString() {
    if (p_ == end_ || *p_ >= 0x80 || *p_ >= Remaining()) return false;
    p_ += 1 + *p_;
    return true;
  }
  // A member that refers to the object `id` when present: a reference to exactly that id, or null.
  bool Ref(int32_t id, bool& present) {
    if (p_ == end_) return false;
    if (*p_ == static_cast<uint8_t>(RecordType::ObjectNull)) {
      ++p_;
      present = false;
      return true;
    }
    present = true;
    return Record(RecordType::MemberReference) && Is(id);
  }
  // The head of a single-dimension primitive array with the given id and element type.
  bool ArrayHead(int32_t id, PrimitiveType type, size_t elementSize, size_t& length) {
    int32_t n;
    uint8_t t;
    if (!Record(RecordType::ArraySinglePrimitive) || !Is(id) || !I32(n) || n < 0 || !U8(t) ||
        t != static_cast<uint8_t>(type) || static_cast<size_t>(n) > Remaining() / elementSize)
      return false;
    length = static_cast<size_t>(n);
    return true;
  }
  bool BoolArray(int32_t id, std::vector<bool>& out) {
    size_t n;
    if (!ArrayHead(id, PrimitiveType::Boolean, 1, n)) return false;
    out.assign(p_, p_ + n);  // each byte converts as b != 0
    p_ += n;
    return true;
  }
  bool IntArray(int32_t id, std::vector<int32_t>& out) {
    size_t n;
    if (!ArrayHead(id, PrimitiveType::Int32, 4, n)) return false;
    out.resize(n);
    if constexpr (std::endian::native == std::endian::little) {
      if (n != 0) std::memcpy(out.data(), p_, 4 * n);
      p_ += 4 * n;
    } else {
      for (int32_t& v : out) I32(v);
    }
    return true;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// The storage of an array field, kept from an earlier decode when there is one.
template <class T>
std::vector<T>& Reuse(Array<T>& a) {
  return a ? *a : a.emplace();
}

}  // namespace

bool DecodeOwnLayout(std::span<const uint8_t> bytes, Prefs& p) {
  using prefs_layout::kLibraryId;
  In in(bytes);
  if (!in.Bytes(prefs_layout::kHeader) || !in.Record(RecordType::BinaryLibrary) ||
      !in.Is(kLibraryId) || !in.SkipShortString() ||
      !in.Record(RecordType::ClassWithMembersAndTypes) || !in.Is(prefs_layout::kRootId) ||
      !in.Bytes(prefs_layout::PrefsClassTail()))
    return false;

  int32_t nextId = kLibraryId + 1;
  bool hasModes = false, hasBought = false;
  const bool membersOk =
      in.Boolean(p.GameAudio()) && in.Boolean(p.GameMusic()) && in.I32(p.GoldCoins()) &&
      in.I32(p.HighScore()) && in.I32(p.Difficulty()) && in.I32(p.Analytic_GameRunCount()) &&
      in.I32(p.LastSelectedPlayerObj()) && in.I32(p.LastSelectedMode()) &&
      in.I32(p.LastSelectedLevel()) && in.Boolean(p.FbLoggedIn()) && in.Boolean(p.FirstRun()) &&
      in.Boolean(p.TutorialShowed()) && in.Boolean(p.AppRated()) && in.Boolean(p.Mode2Unlocked()) &&
      in.Boolean(p.IsSteerControl()) && in.Ref(nextId, hasModes) &&
      in.Ref(nextId + (hasModes ? 1 : 0), hasBought) && in.Date(p.FirstTimeOpenTime()) &&
      in.Date(p.LastNotificationFireTime()) && in.Date(p.LastClaimedRewardTime()) &&
      in.I32(p.RewardDay());
  if (!membersOk) return false;
  const int32_t modesId = hasModes ? nextId++ : 0;
  const int32_t boughtId = hasBought ? nextId++ : 0;

  // The gameMode array: which entries hold a GameMode, each under the next id.
  if (hasModes) {
    int32_t length;
    if (!in.Record(RecordType::BinaryArray) || !in.Is(modesId)) return false;
    uint8_t arrayType;
    if (!in.U8(arrayType) || arrayType != static_cast<uint8_t>(nrbf::BinaryArrayType::Single) ||
        !in.Is(1) || !in.I32(length) || length < 0 ||
        static_cast<size_t>(length) > in.Remaining() ||
        !in.Bytes(prefs_layout::GameModeElementType()))
      return false;
    auto& modes = Reuse(p.GameMode());
    modes.resize(static_cast<size_t>(length));
    for (auto& m : modes) {
      bool present;
      if (!in.Ref(nextId, present)) return false;
      if (present) {
        ++nextId;
        if (!m) m.emplace();
      } else {
        m.reset();
      }
    }
  } else {
    p.GameMode().reset();
  }
  if (hasBought) {
    if (!in.BoolArray(boughtId, Reuse(p.PlayerObjectBought()))) return false;
  } else {
    p.PlayerObjectBought().reset();
  }

  if (hasModes) {
    // The GameMode records in array order, the first with its class, the others naming it; then
    // the arrays they refer to, breadth-first.
    const int32_t firstModeId = modesId + (hasBought ? 2 : 1);
    int32_t modeId = firstModeId;
    for (auto& m : *p.GameMode()) {
      if (!m) continue;
      if (modeId == firstModeId) {
        if (!in.Record(RecordType::ClassWithMembersAndTypes) || !in.Is(modeId) ||
            !in.Bytes(prefs_layout::GameModeClassTail()))
          return false;
      } else if (!in.Record(RecordType::ClassWithId) || !in.Is(modeId) || !in.Is(firstModeId)) {
        return false;
      }
      ++modeId;
      bool unlocked, stars;
      if (!in.Ref(nextId, unlocked)) return false;
      if (unlocked) ++nextId;
      if (!in.Ref(nextId, stars)) return false;
      if (stars) ++nextId;
      // Marked now, filled below: an engaged but empty array stands for "present".
      if (unlocked) {
        Reuse(m->LevelUnlocked());
      } else {
        m->LevelUnlocked().reset();
      }
      if (stars) {
        Reuse(m->LevelStars());
      } else {
        m->LevelStars().reset();
      }
    }
    int32_t arrayId = modeId;
    for (auto& m : *p.GameMode()) {
      if (!m) continue;
      if (m->LevelUnlocked() && !in.BoolArray(arrayId++, *m->LevelUnlocked())) return false;
      if (m->LevelStars() && !in.IntArray(arrayId++, *m->LevelStars())) return false;
    }
  }
  return in.Record(RecordType::MessageEnd) && in.AtEnd();
}

}  // namespace game
